/* The scientific kernels of SciMark.java in C, over the same work, for the machine's time to be set against. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* FFT_SIZE must be a power of two, since the butterflies in fft_transform would otherwise run past
   the data. SPARSE_NONZEROS over SPARSE_SIZE gives five entries a row. */
enum { FFT_SIZE = 1024, SOR_SIZE = 100, SPARSE_SIZE = 1000, SPARSE_NONZEROS = 5000, LU_SIZE = 100 };

/* Shared by all kernels. Each sets it before drawing, so its result is the same alone or after the
   others. It must not be zero, which would repeat for ever. */
static long long seed;

static double next_double(void) {
    /* The product stays below 2^46, so it cannot overflow. From 101 the next seed is 1697507,
       which gives about 0.00079; results lie strictly between 0 and 1. */
    seed = seed * 16807 % 2147483647;
    return seed / 2147483647.0;
}

static double *random_vector(int n) {
    double *vector = malloc(n * sizeof *vector);
    for (int i = 0; i < n; i++) vector[i] = next_double();
    return vector;
}

/* Each row is its own allocation behind a table of pointers, which lets lu_factor exchange rows
   without copying them. */
static double **random_matrix(int m, int n) {
    double **matrix = malloc(m * sizeof *matrix);
    for (int i = 0; i < m; i++) matrix[i] = random_vector(n);
    return matrix;
}

/* Rounds up: 1024 gives 10, and so does 1000. */
static int log2_of(int n) {
    int log = 0;
    for (int k = 1; k < n; k *= 2) log++;
    return log;
}

/* Puts the complex numbers in bit-reversed order, with j as the reversal of i. For n = 8, j runs
   0, 4, 2, 6 and so on. The last index is left out: it maps to itself, and the inner loop would
   never end for it. */
static void bit_reverse(double *data, int n) {
    int nm1 = n - 1, j = 0;
    for (int i = 0; i < nm1; i++) {
        int ii = i << 1, jj = j << 1, k = n >> 1;
        /* Swaps each pair once; without the test the second visit would undo the first. */
        if (i < j) {
            double tmp_real = data[ii], tmp_imag = data[ii + 1];
            data[ii] = data[jj];
            data[ii + 1] = data[jj + 1];
            data[jj] = tmp_real;
            data[jj + 1] = tmp_imag;
        }
        /* Adds one to j from the top bit down: leading ones are cleared, then the next zero is
           set. */
        while (k <= j) {
            j -= k;
            k >>= 1;
        }
        j += k;
    }
}

/* Works in place on n complex numbers, stored as real and imaginary parts in turn, so data holds
   2n doubles. The direction is the sign of the exponent, and the result is not scaled. */
static void fft_transform(double *data, int n, int direction) {
    if (n == 1) return;
    int logn = log2_of(n);
    bit_reverse(data, n);
    for (int bit = 0, dual = 1; bit < logn; bit++, dual *= 2) {
        double w_real = 1.0, w_imag = 0.0;
        double theta = 2.0 * direction * M_PI / (2.0 * dual);
        /* s2 equals 1 - cos(theta), so the step below turns w by theta without calling sin and cos
           for each factor. */
        double s = sin(theta), t = sin(theta / 2.0), s2 = 2.0 * t * t;
        /* The first factor of each group is 1, so these butterflies need no multiplication. */
        for (int b = 0; b < n; b += 2 * dual) {
            int i = 2 * b, j = 2 * (b + dual);
            double wd_real = data[j], wd_imag = data[j + 1];
            data[j] = data[i] - wd_real;
            data[j + 1] = data[i + 1] - wd_imag;
            data[i] += wd_real;
            data[i + 1] += wd_imag;
        }
        for (int a = 1; a < dual; a++) {
            /* Both new parts are computed from the old w before either is stored. */
            double tmp_real = w_real - s * w_imag - s2 * w_real;
            double tmp_imag = w_imag + s * w_real - s2 * w_imag;
            w_real = tmp_real;
            w_imag = tmp_imag;
            for (int b = 0; b < n; b += 2 * dual) {
                int i = 2 * (b + a), j = 2 * (b + a + dual);
                double z1_real = data[j], z1_imag = data[j + 1];
                double wd_real = w_real * z1_real - w_imag * z1_imag;
                double wd_imag = w_real * z1_imag + w_imag * z1_real;
                data[j] = data[i] - wd_real;
                data[j + 1] = data[i + 1] - wd_imag;
                data[i] += wd_real;
                data[i + 1] += wd_imag;
            }
        }
    }
}

static void fft_inverse(double *data, int n) {
    fft_transform(data, n, +1);
    /* A forward and an inverse pass multiply the data by n; this brings back the input, but for
       rounding. */
    double norm = 1 / ((double)n);
    for (int i = 0; i < 2 * n; i++) data[i] *= norm;
}

/* Updates the grid in place, so the neighbours above and to the left already hold this sweep's
   values. The order of the loops therefore shapes the result. Border cells are read but never
   written. */
static void sor_execute(double omega, double **g, int m, int n, int cycles) {
    double omega_over_four = omega * 0.25, one_minus_omega = 1.0 - omega;
    for (int p = 0; p < cycles; p++) {
        for (int i = 1; i < m - 1; i++) {
            double *gi = g[i], *gim1 = g[i - 1], *gip1 = g[i + 1];
            for (int j = 1; j < n - 1; j++)
                gi[j] = omega_over_four * (gim1[j] + gip1[j] + gi[j - 1] + gi[j + 1]) + one_minus_omega * gi[j];
        }
    }
}

/* Row r owns the entries from row[r] up to row[r + 1], so row needs m + 1 elements. y is
   overwritten on each repetition, so cycles changes the time but not the result. */
static void sparse_matmult(int m, double *y, const double *values, const int *row, const int *column, const double *x,
                           int cycles) {
    for (int reps = 0; reps < cycles; reps++) {
        for (int r = 0; r < m; r++) {
            double sum = 0.0;
            for (int i = row[r]; i < row[r + 1]; i++) sum += x[column[i]] * values[i];
            y[r] = sum;
        }
    }
}

/* Factors in place with partial pivoting: multipliers end up below the diagonal, the upper factor
   on and above it. Returns 1 at a column with no nonzero pivot, leaving the rest undone. */
static int lu_factor(int n, double **a, int *pivot) {
    for (int j = 0; j < n; j++) {
        int jp = j;
        double t = fabs(a[j][j]);
        for (int i = j + 1; i < n; i++) {
            double ab = fabs(a[i][j]);
            if (ab > t) {
                jp = i;
                t = ab;
            }
        }
        pivot[j] = jp;
        if (a[jp][j] == 0) return 1;
        if (jp != j) {
            /* Exchanges pointers in the caller's table, so the rows keep their contents but change
               places. */
            double *row = a[j];
            a[j] = a[jp];
            a[jp] = row;
        }
        if (j < n - 1) {
            double recp = 1.0 / a[j][j];
            for (int k = j + 1; k < n; k++) a[k][j] *= recp;
        }
        if (j < n - 1) {
            for (int ii = j + 1; ii < n; ii++) {
                double *aii = a[ii], *aj = a[j], aii_j = aii[j];
                for (int jj = j + 1; jj < n; jj++) aii[jj] -= aii_j * aj[jj];
            }
        }
    }
    return 0;
}

/* Keeps six decimals as an integer: 0.5 becomes 500000. */
static long long scaled(double value) { return llround(value * 1e6); }

static double sum(const double *vector, int n) {
    double total = 0;
    for (int i = 0; i < n; i++) total += vector[i];
    return total;
}

static long long fft(int cycles) {
    seed = 101;
    double *data = random_vector(2 * FFT_SIZE);
    for (int i = 0; i < cycles; i++) {
        fft_transform(data, FFT_SIZE, -1);
        fft_inverse(data, FFT_SIZE);
    }
    return scaled(sum(data, 2 * FFT_SIZE));
}

static long long sor(int cycles) {
    seed = 102;
    double **g = random_matrix(SOR_SIZE, SOR_SIZE);
    sor_execute(1.25, g, SOR_SIZE, SOR_SIZE, cycles);
    double total = 0;
    for (int i = 0; i < SOR_SIZE; i++) total += sum(g[i], SOR_SIZE);
    return scaled(total);
}

/* Counts points inside the quarter circle, about pi/4 of the samples. x and y are drawn in
   separate statements to fix their order. */
static long long monte_carlo(int samples) {
    seed = 103;
    int count = 0;
    for (int i = 0; i < samples; i++) {
        double x = next_double();
        double y = next_double();
        if (x * x + y * y <= 1.0) count++;
    }
    return count;
}

static long long sparse(int cycles) {
    seed = 104;
    double *x = random_vector(SPARSE_SIZE);
    double y[SPARSE_SIZE];
    enum { PER_ROW = SPARSE_NONZEROS / SPARSE_SIZE };
    static int row[SPARSE_SIZE + 1], column[PER_ROW * SPARSE_SIZE];
    static double values[PER_ROW * SPARSE_SIZE];
    for (int r = 0; r < SPARSE_SIZE; r++) {
        int row_start = r * PER_ROW;
        row[r + 1] = row_start + PER_ROW;
        /* Spreads the columns wider in later rows: row 7 uses 0 to 4, row 999 has step 199 and
           ends at column 796, still within x. */
        int step = r / PER_ROW > 1 ? r / PER_ROW : 1;
        for (int i = 0; i < PER_ROW; i++) {
            column[row_start + i] = i * step;
            values[row_start + i] = next_double();
        }
    }
    sparse_matmult(SPARSE_SIZE, y, values, row, column, x, cycles);
    return scaled(sum(y, SPARSE_SIZE));
}

static long long lu(int cycles) {
    seed = 105;
    double **a = random_matrix(LU_SIZE, LU_SIZE);
    double **factored = random_matrix(LU_SIZE, LU_SIZE);
    int pivot[LU_SIZE];
    long long pivots = 0;
    for (int i = 0; i < cycles; i++) {
        /* Factoring destroys its input, so each cycle starts from a fresh copy. */
        for (int r = 0; r < LU_SIZE; r++) memcpy(factored[r], a[r], LU_SIZE * sizeof **a);
        pivots += lu_factor(LU_SIZE, factored, pivot);
        /* Adding the pivot rows makes the choice of pivots show in the result. */
        for (int j = 0; j < LU_SIZE; j++) pivots += pivot[j];
    }
    double total = 0;
    for (int i = 0; i < LU_SIZE; i++) total += sum(factored[i], LU_SIZE);
    return scaled(total) + pivots;
}

int main(int argc, char **argv) {
    /* Without an argument all five run, in this order; an unknown name prints nothing. */
    const char *chosen = argc > 1 ? argv[1] : "all";
    int all = strcmp(chosen, "all") == 0;
    if (all || strcmp(chosen, "fft") == 0) printf("%lld\n", fft(300));
    if (all || strcmp(chosen, "sor") == 0) printf("%lld\n", sor(500));
    if (all || strcmp(chosen, "montecarlo") == 0) printf("%lld\n", monte_carlo(2000000));
    if (all || strcmp(chosen, "sparse") == 0) printf("%lld\n", sparse(2000));
    if (all || strcmp(chosen, "lu") == 0) printf("%lld\n", lu(60));
    return 0;
}
