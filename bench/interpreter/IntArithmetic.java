/** A small random-number generator, and Euclid's algorithm on what it yields. */
public class IntArithmetic {
    public static void main(String[] args) {
        int x = 1;
        int sum = 0;
        for (int i = 1; i <= 3000000; i++) {
            x = (x * 75 + 74) % 65537;
            int a = x;
            int b = i % 1000 + 1;
            while (b != 0) {
                int rest = a % b;
                a = b;
                b = rest;
            }
            sum = (sum * 3 + a - 1 + x) % 1000003;
        }
        System.out.println(sum);
    }
}
