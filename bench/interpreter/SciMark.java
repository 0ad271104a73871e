/**
 * The five kernels of a scientific benchmark, each over a fixed amount of work: a fast Fourier transform, successive
 * over-relaxation, a Monte Carlo integration, a sparse matrix multiply and an LU factorisation. With a kernel's name as
 * its argument it runs that kernel alone; each prints its checksum.
 */
public class SciMark {
    static final int FFT_SIZE = 1024;
    static final int SOR_SIZE = 100;
    static final int SPARSE_SIZE = 1000;
    static final int SPARSE_NONZEROS = 5000;
    static final int LU_SIZE = 100;

    /** A multiplicative congruential generator, so that every twin draws the same numbers. */
    static class Random {
        private long seed;

        Random(long seed) { this.seed = seed; }

        public double nextDouble() {
            seed = seed * 16807 % 2147483647;
            return seed / 2147483647.0;
        }

        public double[] randomVector(int n) {
            double[] vector = new double[n];
            for (int i = 0; i < n; i++) vector[i] = nextDouble();
            return vector;
        }

        public double[][] randomMatrix(int m, int n) {
            double[][] matrix = new double[m][];
            for (int i = 0; i < m; i++) matrix[i] = randomVector(n);
            return matrix;
        }
    }

    static class FFT {
        static int log2(int n) {
            int log = 0;
            for (int k = 1; k < n; k *= 2) log++;
            return log;
        }

        static void transform(double[] data) { transformInternal(data, -1); }

        static void inverse(double[] data) {
            transformInternal(data, +1);
            int n = data.length / 2;
            double norm = 1 / ((double) n);
            for (int i = 0; i < data.length; i++) data[i] *= norm;
        }

        static void transformInternal(double[] data, int direction) {
            int n = data.length / 2;
            if (n == 1) return;
            int logn = log2(n);
            bitReverse(data);
            for (int bit = 0, dual = 1; bit < logn; bit++, dual *= 2) {
                double wReal = 1.0;
                double wImag = 0.0;
                double theta = 2.0 * direction * Math.PI / (2.0 * dual);
                double s = Math.sin(theta);
                double t = Math.sin(theta / 2.0);
                double s2 = 2.0 * t * t;
                for (int b = 0; b < n; b += 2 * dual) {
                    int i = 2 * b;
                    int j = 2 * (b + dual);
                    double wdReal = data[j];
                    double wdImag = data[j + 1];
                    data[j] = data[i] - wdReal;
                    data[j + 1] = data[i + 1] - wdImag;
                    data[i] += wdReal;
                    data[i + 1] += wdImag;
                }
                for (int a = 1; a < dual; a++) {
                    double tmpReal = wReal - s * wImag - s2 * wReal;
                    double tmpImag = wImag + s * wReal - s2 * wImag;
                    wReal = tmpReal;
                    wImag = tmpImag;
                    for (int b = 0; b < n; b += 2 * dual) {
                        int i = 2 * (b + a);
                        int j = 2 * (b + a + dual);
                        double z1Real = data[j];
                        double z1Imag = data[j + 1];
                        double wdReal = wReal * z1Real - wImag * z1Imag;
                        double wdImag = wReal * z1Imag + wImag * z1Real;
                        data[j] = data[i] - wdReal;
                        data[j + 1] = data[i + 1] - wdImag;
                        data[i] += wdReal;
                        data[i + 1] += wdImag;
                    }
                }
            }
        }

        static void bitReverse(double[] data) {
            int n = data.length / 2;
            int nm1 = n - 1;
            int j = 0;
            for (int i = 0; i < nm1; i++) {
                int ii = i << 1;
                int jj = j << 1;
                int k = n >> 1;
                if (i < j) {
                    double tmpReal = data[ii];
                    double tmpImag = data[ii + 1];
                    data[ii] = data[jj];
                    data[ii + 1] = data[jj + 1];
                    data[jj] = tmpReal;
                    data[jj + 1] = tmpImag;
                }
                while (k <= j) {
                    j -= k;
                    k >>= 1;
                }
                j += k;
            }
        }
    }

    static class SOR {
        static void execute(double omega, double[][] g, int cycles) {
            int m = g.length;
            int n = g[0].length;
            double omegaOverFour = omega * 0.25;
            double oneMinusOmega = 1.0 - omega;
            int mm1 = m - 1;
            int nm1 = n - 1;
            for (int p = 0; p < cycles; p++) {
                for (int i = 1; i < mm1; i++) {
                    double[] gi = g[i];
                    double[] gim1 = g[i - 1];
                    double[] gip1 = g[i + 1];
                    for (int j = 1; j < nm1; j++) {
                        gi[j] = omegaOverFour * (gim1[j] + gip1[j] + gi[j - 1] + gi[j + 1]) + oneMinusOmega * gi[j];
                    }
                }
            }
        }
    }

    static class MonteCarlo {
        static int underCurve(int samples, Random random) {
            int count = 0;
            for (int i = 0; i < samples; i++) {
                double x = random.nextDouble();
                double y = random.nextDouble();
                if (x * x + y * y <= 1.0) count++;
            }
            return count;
        }
    }

    static class SparseCompRow {
        static void matmult(double[] y, double[] values, int[] row, int[] column, double[] x, int cycles) {
            int m = row.length - 1;
            for (int reps = 0; reps < cycles; reps++) {
                for (int r = 0; r < m; r++) {
                    double sum = 0.0;
                    int rowEnd = row[r + 1];
                    for (int i = row[r]; i < rowEnd; i++) sum += x[column[i]] * values[i];
                    y[r] = sum;
                }
            }
        }
    }

    static class LU {
        static void copy(double[][] into, double[][] from) {
            for (int i = 0; i < from.length; i++) {
                double[] fromRow = from[i];
                double[] intoRow = into[i];
                for (int j = 0; j < fromRow.length; j++) intoRow[j] = fromRow[j];
            }
        }

        /** Factors `a` in place with partial pivoting; answers 1 if it is singular. */
        static int factor(double[][] a, int[] pivot) {
            int n = a.length;
            int m = a[0].length;
            int minMN = Math.min(m, n);
            for (int j = 0; j < minMN; j++) {
                int jp = j;
                double t = Math.abs(a[j][j]);
                for (int i = j + 1; i < m; i++) {
                    double ab = Math.abs(a[i][j]);
                    if (ab > t) {
                        jp = i;
                        t = ab;
                    }
                }
                pivot[j] = jp;
                if (a[jp][j] == 0) return 1;
                if (jp != j) {
                    double[] tA = a[j];
                    a[j] = a[jp];
                    a[jp] = tA;
                }
                if (j < m - 1) {
                    double recp = 1.0 / a[j][j];
                    for (int k = j + 1; k < m; k++) a[k][j] *= recp;
                }
                if (j < minMN - 1) {
                    for (int ii = j + 1; ii < m; ii++) {
                        double[] aii = a[ii];
                        double[] aj = a[j];
                        double aiiJ = aii[j];
                        for (int jj = j + 1; jj < n; jj++) aii[jj] -= aiiJ * aj[jj];
                    }
                }
            }
            return 0;
        }
    }

    static long scaled(double value) { return Math.round(value * 1e6); }

    static double sum(double[] vector) {
        double total = 0;
        for (int i = 0; i < vector.length; i++) total += vector[i];
        return total;
    }

    static long fft(int cycles) {
        double[] data = new Random(101).randomVector(2 * FFT_SIZE);
        for (int i = 0; i < cycles; i++) {
            FFT.transform(data);
            FFT.inverse(data);
        }
        return scaled(sum(data));
    }

    static long sor(int cycles) {
        double[][] g = new Random(102).randomMatrix(SOR_SIZE, SOR_SIZE);
        SOR.execute(1.25, g, cycles);
        double total = 0;
        for (int i = 0; i < g.length; i++) total += sum(g[i]);
        return scaled(total);
    }

    static long monteCarlo(int samples) {
        return MonteCarlo.underCurve(samples, new Random(103));
    }

    static long sparse(int cycles) {
        Random random = new Random(104);
        double[] x = random.randomVector(SPARSE_SIZE);
        double[] y = new double[SPARSE_SIZE];
        int perRow = SPARSE_NONZEROS / SPARSE_SIZE;
        int[] row = new int[SPARSE_SIZE + 1];
        int[] column = new int[perRow * SPARSE_SIZE];
        double[] values = new double[perRow * SPARSE_SIZE];
        for (int r = 0; r < SPARSE_SIZE; r++) {
            int rowStart = r * perRow;
            row[r + 1] = rowStart + perRow;
            int step = Math.max(r / perRow, 1);
            for (int i = 0; i < perRow; i++) {
                column[rowStart + i] = i * step;
                values[rowStart + i] = random.nextDouble();
            }
        }
        SparseCompRow.matmult(y, values, row, column, x, cycles);
        return scaled(sum(y));
    }

    static long lu(int cycles) {
        Random random = new Random(105);
        double[][] a = random.randomMatrix(LU_SIZE, LU_SIZE);
        double[][] lu = new double[LU_SIZE][LU_SIZE];
        int[] pivot = new int[LU_SIZE];
        long pivots = 0;
        for (int i = 0; i < cycles; i++) {
            LU.copy(lu, a);
            pivots += LU.factor(lu, pivot);
            for (int j = 0; j < LU_SIZE; j++) pivots += pivot[j];
        }
        double total = 0;
        for (int i = 0; i < LU_SIZE; i++) total += sum(lu[i]);
        return scaled(total) + pivots;
    }

    public static void main(String[] args) {
        String chosen = args.length > 0 ? args[0] : "all";
        boolean all = chosen.equals("all");
        if (all || chosen.equals("fft")) System.out.println(fft(300));
        if (all || chosen.equals("sor")) System.out.println(sor(500));
        if (all || chosen.equals("montecarlo")) System.out.println(monteCarlo(2000000));
        if (all || chosen.equals("sparse")) System.out.println(sparse(2000));
        if (all || chosen.equals("lu")) System.out.println(lu(60));
    }
}
