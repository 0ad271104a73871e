// What the JNI host programs work on. Each method of the call families computes `mix` and converts it to its own type.
public class Fixture {
    static long lastMix;

    boolean fieldZ; byte fieldB; char fieldC; short fieldS; int fieldI; long fieldJ; float fieldF; double fieldD;
    Object fieldL;
    static boolean staticZ; static byte staticB; static char staticC; static short staticS; static int staticI;
    static long staticJ; static float staticF; static double staticD; static Object staticL;

    Fixture() {}

    Fixture(long a, float b, byte c) {
        if (c == 0) throw new IllegalStateException("refused");
        fieldJ = mix(a, b, c, 0);
    }

    static long mix(long a, float b, byte c, int who) {
        return lastMix = a + (long) (b * 4) + c + who;
    }

    static boolean staticZ(long a, float b, byte c) { return mix(a, b, c, 1) % 2 != 0; }
    static byte staticB(long a, float b, byte c) { return (byte) mix(a, b, c, 1); }
    static char staticC(long a, float b, byte c) { return (char) mix(a, b, c, 1); }
    static short staticS(long a, float b, byte c) { return (short) mix(a, b, c, 1); }
    static int staticI(long a, float b, byte c) { return (int) mix(a, b, c, 1); }
    static long staticJ(long a, float b, byte c) { return mix(a, b, c, 1); }
    static float staticF(long a, float b, byte c) { return mix(a, b, c, 1); }
    static double staticD(long a, float b, byte c) { return mix(a, b, c, 1); }
    static Object staticL(long a, float b, byte c) { return "" + mix(a, b, c, 1); }
    static void staticV(long a, float b, byte c) { mix(a, b, c, 1); }

    public boolean callZ(long a, float b, byte c) { return mix(a, b, c, 2) % 2 != 0; }
    public byte callB(long a, float b, byte c) { return (byte) mix(a, b, c, 2); }
    public char callC(long a, float b, byte c) { return (char) mix(a, b, c, 2); }
    public short callS(long a, float b, byte c) { return (short) mix(a, b, c, 2); }
    public int callI(long a, float b, byte c) { return (int) mix(a, b, c, 2); }
    public long callJ(long a, float b, byte c) { return mix(a, b, c, 2); }
    public float callF(long a, float b, byte c) { return mix(a, b, c, 2); }
    public double callD(long a, float b, byte c) { return mix(a, b, c, 2); }
    public Object callL(long a, float b, byte c) { return "" + mix(a, b, c, 2); }
    public void callV(long a, float b, byte c) { mix(a, b, c, 2); }

    private int hidden() { return 1; }
    static String narrow(boolean z, short s, char c, double d, Object o) { return z + " " + s + " " + (int) c + " " + d + " " + o; }
    static double third(double one) { return one / 3; }
    static int fail() { throw new IllegalStateException("from Java"); }
    String widened() { return (int) fieldB + " " + (int) fieldC + " " + (int) fieldS; }

    static native int first();
    static native int second();

    static Object[] survivors = new Object[64];

    // Leaves gaps below what the caller makes next, and closes those left last time.
    static void churn() {
        for (int i = 0; i < survivors.length; i++) survivors[i] = new byte[i * 8];
        System.gc();
    }
}

interface Calls {
    Object CONSTANT = "of the interface".intern();

    boolean callZ(long a, float b, byte c);
    byte callB(long a, float b, byte c);
    char callC(long a, float b, byte c);
    short callS(long a, float b, byte c);
    int callI(long a, float b, byte c);
    long callJ(long a, float b, byte c);
    float callF(long a, float b, byte c);
    double callD(long a, float b, byte c);
    Object callL(long a, float b, byte c);
    void callV(long a, float b, byte c);
}

// Leaves `run` to its subclass without declaring it.
abstract class Halfway extends Fixture implements Calls, Runnable {}

class Overriding extends Halfway {
    public boolean callZ(long a, float b, byte c) { return super.callZ(a + 1, b, c); }
    public byte callB(long a, float b, byte c) { return super.callB(a + 1, b, c); }
    public char callC(long a, float b, byte c) { return super.callC(a + 1, b, c); }
    public short callS(long a, float b, byte c) { return super.callS(a + 1, b, c); }
    public int callI(long a, float b, byte c) { return super.callI(a + 1, b, c); }
    public long callJ(long a, float b, byte c) { return super.callJ(a + 1, b, c); }
    public float callF(long a, float b, byte c) { return super.callF(a + 1, b, c); }
    public double callD(long a, float b, byte c) { return super.callD(a + 1, b, c); }
    public Object callL(long a, float b, byte c) { return super.callL(a + 1, b, c); }
    public void callV(long a, float b, byte c) { super.callV(a + 1, b, c); }

    public int hidden() { return 2; }
    public void run() { lastMix = -1; }
}

class Defined {
    static int value = 40 + "ab".length();

    public String toString() { return "defined " + value; }
}

class Unready {
    static int value = Fixture.fail();
}
