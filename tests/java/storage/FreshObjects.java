// Every new object and array starts cleared, at every chunk size on either side of the local allocation limit, in
// memory that earlier objects had filled and a collection had freed.
//
// options: -Xms4m -Xmx4m
// options: -Xms4m -Xmx4m -Xdebug
// expect: rounds 40, dirty objects 0
public class FreshObjects {
    static class Empty {
    }

    static class OneInt {
        int a;
    }

    static class Mixed {
        long a;
        Object b;
        byte c;
    }

    static class Wide {
        int a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p;
        Object q;
    }

    static final int ROUNDS = 40;
    // Each filled object is kept for a few rounds, so that the next ones are carved between the dead.
    static final Object[] kept = new Object[97];
    static int keptAt;
    static int dirty;

    static void keep(Object object) {
        kept[keptAt] = object;
        keptAt = (keptAt + 1) % kept.length;
    }

    static void arrays() {
        for (int length = 0; length < 600; length++) {
            byte[] bytes = new byte[length];
            boolean[] truths = new boolean[length];
            for (int i = 0; i < length; i++) {
                if (bytes[i] != 0 || truths[i]) dirty++;
                bytes[i] = -1;
                truths[i] = true;
            }
            keep(bytes);
            keep(truths);
        }
        for (int length = 0; length < 300; length++) {
            char[] chars = new char[length];
            short[] shorts = new short[length];
            for (int i = 0; i < length; i++) {
                if (chars[i] != 0 || shorts[i] != 0) dirty++;
                chars[i] = '\uffff';
                shorts[i] = -1;
            }
            keep(chars);
            keep(shorts);
        }
        for (int length = 0; length < 150; length++) {
            int[] ints = new int[length];
            float[] floats = new float[length];
            Object[] references = new Object[length];
            String[] strings = new String[length];
            for (int i = 0; i < length; i++) {
                if (ints[i] != 0 || floats[i] != 0 || references[i] != null || strings[i] != null) dirty++;
                ints[i] = -1;
                floats[i] = Float.NaN;
                references[i] = references;
                strings[i] = "x";
            }
            keep(ints);
            keep(floats);
            keep(references);
            keep(strings);
        }
        for (int length = 0; length < 75; length++) {
            long[] longs = new long[length];
            double[] doubles = new double[length];
            for (int i = 0; i < length; i++) {
                if (longs[i] != 0 || doubles[i] != 0) dirty++;
                longs[i] = -1;
                doubles[i] = Double.NaN;
            }
            keep(longs);
            keep(doubles);
        }
    }

    static void instances() {
        for (int count = 0; count < 200; count++) {
            keep(new Empty());
            OneInt one = new OneInt();
            Mixed mixed = new Mixed();
            Wide wide = new Wide();
            if (one.a != 0 || mixed.a != 0 || mixed.b != null || mixed.c != 0) dirty++;
            if ((wide.a | wide.b | wide.c | wide.d | wide.e | wide.f | wide.g | wide.h | wide.i | wide.j | wide.k
                 | wide.l | wide.m | wide.n | wide.o | wide.p) != 0 || wide.q != null) dirty++;
            one.a = -1;
            mixed.a = -1;
            mixed.b = mixed;
            mixed.c = -1;
            wide.a = wide.b = wide.c = wide.d = wide.e = wide.f = wide.g = wide.h = -1;
            wide.i = wide.j = wide.k = wide.l = wide.m = wide.n = wide.o = wide.p = -1;
            wide.q = wide;
            keep(one);
            keep(mixed);
            keep(wide);
            // A new object's lock word and hash start unused.
            synchronized (one) {
                if (one.hashCode() != System.identityHashCode(one)) dirty++;
            }
        }
    }

    public static void main(String[] args) {
        for (int round = 0; round < ROUNDS; round++) {
            arrays();
            instances();
        }
        System.out.println("rounds " + ROUNDS + ", dirty objects " + dirty);
    }
}
