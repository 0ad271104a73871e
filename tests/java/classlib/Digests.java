import java.io.*;
import java.security.*;

/** MD5 and SHA-1 against their published digests, through every way in, and the refusals of the factory. */
public class Digests {
    static void show(String value) { System.out.println(value); }

    static String hex(byte[] bytes) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < bytes.length; i++) text.append(Integer.toHexString(0x100 | bytes[i] & 0xFF).substring(1));
        return text.toString();
    }

    static byte[] ascii(String text) throws IOException { return text.getBytes("US-ASCII"); }

    public static void main(String[] args) throws Exception {
        String[] inputs = {"", "abc", "The quick brown fox jumps over the lazy dog",
                           "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"};
        String[] algorithms = {"MD5", "SHA-1"};
        for (int a = 0; a < algorithms.length; a++) {
            MessageDigest digest = MessageDigest.getInstance(algorithms[a]);
            for (int i = 0; i < inputs.length; i++) show(hex(digest.digest(ascii(inputs[i]))));
        }
        // expect: d41d8cd98f00b204e9800998ecf8427e
        // expect: 900150983cd24fb0d6963f7d28e17f72
        // expect: 9e107d9d372bb6826bd81d3542a419d6
        // expect: 8215ef0796a20bcaaae116d3876c664a
        // expect: da39a3ee5e6b4b0d3255bfef95601890afd80709
        // expect: a9993e364706816aba3e25717850c26c9cd0d89d
        // expect: 2fd4e1c67a2d28fced849ee1bb76e7391b93eb12
        // expect: 84983e441c3bd26ebaae4aa1f95129e5e54670f1

        // A million times 'a', in pieces whose lengths do not divide the block, and byte by byte.
        byte[] piece = new byte[999];
        java.util.Arrays.fill(piece, (byte) 'a');
        for (int a = 0; a < algorithms.length; a++) {
            MessageDigest pieces = MessageDigest.getInstance(algorithms[a]);
            MessageDigest bytes = MessageDigest.getInstance(algorithms[a]);
            for (int i = 0; i < 1000000 / 999; i++) pieces.update(piece);
            pieces.update(piece, 0, 1000000 % 999);
            for (int i = 0; i < 1000; i++) bytes.update((byte) 'a');
            MessageDigest copy = (MessageDigest) bytes.clone();
            copy.update((byte) 'b');
            for (int i = 1000; i < 1000000; i++) bytes.update((byte) 'a');
            byte[] whole = pieces.digest();
            show(hex(whole) + " " + MessageDigest.isEqual(whole, bytes.digest()) + " "
                 + MessageDigest.isEqual(whole, copy.digest()));
        }
        // expect: 7707d6ae4e027c70eea2a935c2296f21 true false
        // expect: 34aa973cd4c4daa4f61eeb2bdbad27316534016f true false

        MessageDigest sha = MessageDigest.getInstance("sha");
        show(sha.getAlgorithm() + " " + sha.getDigestLength() + " "
             + MessageDigest.getInstance("md5").getDigestLength());
        // expect: sha 20 16
        byte[] out = new byte[24];
        sha.update(ascii("abc"));
        show(sha.digest(out, 2, 22) + " " + hex(out).substring(4, 12)); // expect: 20 a9993e36
        try {
            sha.digest(out, 0, 10);
        } catch (DigestException e) {
            show(e.getMessage()); // expect: partial digests not returned
        }
        try {
            sha.update(out, 20, 5);
        } catch (IllegalArgumentException e) {
            show(e.getMessage()); // expect: Input buffer too short
        }

        MessageDigest md5 = MessageDigest.getInstance("MD5");
        DigestInputStream in = new DigestInputStream(new ByteArrayInputStream(ascii("xxabc")), md5);
        in.on(false);
        in.read(new byte[2]);
        in.on(true);
        while (in.read() != -1) {}
        show(hex(md5.digest())); // expect: 900150983cd24fb0d6963f7d28e17f72
        DigestOutputStream digestOut = new DigestOutputStream(new ByteArrayOutputStream(), md5);
        digestOut.write(ascii("ab"));
        digestOut.write('c');
        show(digestOut.toString()); // expect: [Digest Output Stream] MD5 Message Digest, <in progress>
        show(hex(md5.digest())); // expect: 900150983cd24fb0d6963f7d28e17f72

        String[][] refused = {{"SHA-256", null}, {"MD5", "Nobody"}};
        for (int i = 0; i < refused.length; i++) {
            try {
                if (refused[i][1] == null) {
                    MessageDigest.getInstance(refused[i][0]);
                } else {
                    MessageDigest.getInstance(refused[i][0], refused[i][1]);
                }
            } catch (GeneralSecurityException e) {
                show(e.getClass().getName() + ": " + e.getMessage());
            }
        }
        // expect: java.security.NoSuchAlgorithmException: SHA-256 MessageDigest not available
        // expect: java.security.NoSuchProviderException: no such provider: Nobody
    }
}
