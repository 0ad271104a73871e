/** A sieve for primes, and an insertion sort. */
public class ArrayAccess {
    static int countPrimes(boolean[] composite, int limit) {
        for (int i = 1; i <= limit; i++) composite[i] = false;
        int count = 0;
        for (int i = 2; i <= limit; i++) {
            if (composite[i]) continue;
            count++;
            for (int multiple = i + i; multiple <= limit; multiple += i) composite[multiple] = true;
        }
        return count;
    }

    static void sort(int[] values, int count) {
        for (int i = 2; i <= count; i++) {
            int value = values[i];
            int j = i - 1;
            while (j >= 1 && values[j] > value) {
                values[j + 1] = values[j];
                j--;
            }
            values[j + 1] = value;
        }
    }

    public static void main(String[] args) {
        boolean[] composite = new boolean[50001];
        int[] values = new int[801];
        int sum = 0;
        for (int round = 1; round <= 100; round++) {
            for (int i = 1; i <= 800; i++) values[i] = (i * 7919 + round * i) % 1009;
            sort(values, 800);
            sum += countPrimes(composite, 50000) + values[round];
        }
        System.out.println(sum);
    }
}
