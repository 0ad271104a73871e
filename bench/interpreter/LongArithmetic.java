/** Products, remainders and comparisons beyond 32 bits. They stay below 2^53, where a double is exact too. */
public class LongArithmetic {
    public static void main(String[] args) {
        long x = 1;
        long sum = 0;
        for (int i = 1; i <= 15000000; i++) {
            x = x * 48271L % 2147483647L;
            sum = sum + x * 1000L - i;
            if (sum > 1000000000000000L) sum -= 1000000000000000L;
        }
        System.out.println(sum);
    }
}
