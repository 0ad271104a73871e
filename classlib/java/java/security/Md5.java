package java.security;

/** The MD5 digest: 128 bits, of four rounds of sixteen steps over little-endian words. */
final class Md5 extends BlockDigest {
    private static final int[] SHIFTS = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};
    /** The integer parts of 2^32 times the sines of 1 to 64, in radians. */
    private static final int[] SINES = new int[64];

    static {
        for (int i = 0; i < 64; i++) SINES[i] = (int) (long) (Math.abs(Math.sin(i + 1)) * 4294967296.0);
    }

    Md5(String algorithm) { super(algorithm, new int[] {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, false); }

    void compress(byte[] bytes, int at) {
        int[] x = new int[16];
        for (int i = 0; i < 16; i++) x[i] = word(bytes, at + 4 * i);
        int a = state[0], b = state[1], c = state[2], d = state[3];
        for (int i = 0; i < 64; i++) {
            int round = i >> 4;
            int f;
            int index;
            if (round == 0) {
                f = b & c | ~b & d;
                index = i;
            } else if (round == 1) {
                f = d & b | ~d & c;
                index = 5 * i + 1 & 15;
            } else if (round == 2) {
                f = b ^ c ^ d;
                index = 3 * i + 5 & 15;
            } else {
                f = c ^ (b | ~d);
                index = 7 * i & 15;
            }
            int sum = a + f + SINES[i] + x[index];
            int shift = SHIFTS[round * 4 + (i & 3)];
            a = d;
            d = c;
            c = b;
            b += sum << shift | sum >>> 32 - shift;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
    }
}
