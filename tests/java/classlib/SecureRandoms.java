import java.security.*;
import java.util.*;

/** The SHA1PRNG generator: the same sequence from the same seed, whatever the sizes of the reads; seeds of its own. */
public class SecureRandoms {
    static String hex(byte[] bytes) {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < bytes.length; i++) text.append(Integer.toHexString(256 + (bytes[i] & 0xFF)).substring(1));
        return text.toString();
    }

    public static void main(String[] args) throws Exception {
        SecureRandom seeded = new SecureRandom("heirloom".getBytes("US-ASCII"));
        byte[] first = new byte[5], rest = new byte[30];
        seeded.nextBytes(first);
        int n = seeded.nextInt();
        seeded.nextBytes(rest);
        System.out.println(hex(first) + " " + n + " " + hex(rest)); // expect: 43ac4f1a28 -431061308 6d41df599553b31b74e0924b4ff1b0a9f5b879cba244191c0f818c1301f8
        seeded.setSeed(1234567L);
        System.out.println(seeded.nextInt()); // expect: -1462727272
        SecureRandom again = SecureRandom.getInstance("sha1prng");
        again.setSeed("heirloom".getBytes("US-ASCII"));
        byte[] whole = new byte[35];
        again.nextBytes(whole);
        System.out.println(hex(whole) + " " + again.getAlgorithm()); // expect: 43ac4f1a28e64e86c46d41df599553b31b74e0924b4ff1b0a9f5b879cba244191c0f81 SHA1PRNG

        // Unseeded generators seed themselves, each differently; so do the seeds that the class gives.
        Set seen = new HashSet();
        for (int i = 0; i < 4; i++) seen.add(new Long(new SecureRandom().nextLong()));
        seen.add(hex(SecureRandom.getSeed(16)));
        seen.add(hex(new SecureRandom().generateSeed(16)));
        System.out.println(seen.size() + " " + SecureRandom.getSeed(3).length + " " + (new SecureRandom() instanceof Random)); // expect: 6 3 true
        int[] counts = new int[10];
        SecureRandom spread = new SecureRandom();
        for (int i = 0; i < 10000; i++) counts[spread.nextInt(10)]++;
        boolean even = true;
        for (int i = 0; i < 10; i++) even &= counts[i] > 700 && counts[i] < 1300;
        System.out.println(even); // expect: true

        try {
            SecureRandom.getInstance("NativePRNG");
        } catch (NoSuchAlgorithmException e) {
            System.out.println(e.getMessage()); // expect: NativePRNG SecureRandom not available
        }
        try {
            SecureRandom.getInstance("SHA1PRNG", "Elsewhere");
        } catch (NoSuchProviderException e) {
            System.out.println(e.getMessage()); // expect: no such provider: Elsewhere
        }
    }
}
