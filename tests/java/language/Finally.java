// options: -Xverify:all
public class Finally {
    static String trace = "";

    static void show(Object result) {
        System.out.println(result + " " + trace);
        trace = "";
    }

    static long resultSurvivesFinalizers(long value) {
        try {
            try {
                return value;
            } finally {
                long other = value = -1;
                trace += other;
            }
        } finally {
            double first = 1, second = 2, third = 3;
            trace += first + second + third;
        }
    }

    static int abandonedReturn() {
        try {
            return 1;
        } finally {
            inner:
            try {
                return 2;
            } finally {
                trace += "abandoned";
                break inner;
            }
        }
    }

    static int finalizerOverrides() {
        for (int i = 0; ; i++) {
            try {
                if (i < 2) throw new Exception();
                break;
            } finally {
                trace += i;
                if (i < 3) continue;
                return i;
            }
        }
    }

    static String jumpsOut() {
        outer:
        for (int i = 0; i < 3; i++) {
            try {
                while (true) {
                    try {
                        if (i == 0) continue outer;
                        if (i == 1) break;
                        break outer;
                    } finally {
                        trace += "i";
                    }
                }
                trace += "-";
            } finally {
                trace += "o";
            }
        }
        return "out";
    }

    // What a finaliser throws is seen neither by the catch clauses of its own statement nor by itself.
    static String finalizerThrows() {
        try {
            try {
                try {
                    return "lost";
                } catch (RuntimeException e) {
                    trace += "wrong";
                }
            } catch (RuntimeException e) {
                trace += "wrong";
            } finally {
                trace += "once";
                if (trace != null) throw new IllegalStateException("thrown");
            }
        } catch (IllegalStateException e) {
            return e.getMessage();
        }
        return "fell through";
    }

    static int assignedOnSomePaths(boolean early, boolean late) {
        int value;
        try {
            if (early) return -1;
            value = 1;
        } finally {
            if (late) value = 2;
            trace += "f";
        }
        return value;
    }

    static String emptyParts() {
        try {} catch (RuntimeException e) { trace += "wrong"; } finally { trace += "e"; }
        try { try {} finally {} } finally { try { throw null; } catch (NullPointerException e) { trace += "n"; } }
        return "empty";
    }

    static double releasesLocks(Object lock, int way) {
        for (int i = 0; i < 2; i++) {
            synchronized (lock) {
                try {
                    synchronized (lock) {
                        lock = way == 0 ? lock : null;
                        if (way == 0) continue;
                        if (way == 1) return 1.5;
                        throw new IllegalStateException();
                    }
                } finally {
                    trace += way;
                }
            }
        }
        return 0;
    }

    public static void main(String[] args) {
        show("" + resultSurvivesFinalizers(7)); // expect: 7 -16.0
        show("" + abandonedReturn()); // expect: 1 abandoned
        show("" + finalizerOverrides()); // expect: 3 0123
        show(jumpsOut()); // expect: out ioi-oio
        show(finalizerThrows()); // expect: thrown once
        show("" + assignedOnSomePaths(true, true) + assignedOnSomePaths(false, false) + assignedOnSomePaths(false, true));
        // expect: -112 fff
        show(emptyParts()); // expect: empty en

        Object lock = new Object();
        try {
            trace += releasesLocks(lock, 0) + releasesLocks(lock, 1) > 0 ? "" : "wrong";
            releasesLocks(lock, 2);
        } catch (IllegalStateException e) {
            show("held: " + Thread.holdsLock(lock)); // expect: held: false 2
        }
    }
}
