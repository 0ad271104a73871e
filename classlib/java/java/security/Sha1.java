package java.security;

/** The SHA-1 digest: 160 bits, of eighty steps over big-endian words. */
final class Sha1 extends BlockDigest {
    /** Scratch for one block, of each copy its own. */
    private int[] schedule = new int[80];

    Sha1(String algorithm) {
        super(algorithm, new int[] {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0}, true);
    }

    void compress(byte[] bytes, int at) {
        int[] w = schedule;
        for (int i = 0; i < 16; i++) w[i] = word(bytes, at + 4 * i);
        for (int i = 16; i < 80; i++) {
            int mixed = w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16];
            w[i] = mixed << 1 | mixed >>> 31;
        }
        int a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
        for (int i = 0; i < 80; i++) {
            int f;
            int k;
            if (i < 20) {
                f = b & c | ~b & d;
                k = 0x5a827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ed9eba1;
            } else if (i < 60) {
                f = b & c | b & d | c & d;
                k = 0x8f1bbcdc;
            } else {
                f = b ^ c ^ d;
                k = 0xca62c1d6;
            }
            int next = (a << 5 | a >>> 27) + f + e + k + w[i];
            e = d;
            d = c;
            c = b << 30 | b >>> 2;
            b = a;
            a = next;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
    }

    public Object clone() throws CloneNotSupportedException {
        Sha1 copy = (Sha1) super.clone();
        copy.schedule = new int[80];
        return copy;
    }
}
