// Weak references that the collector clears and the program enqueues itself, huge reference arrays and explicit
// collections, while concurrent marking runs: no live object is lost and each reference is queued once.
//
// options: -Xconcurrentlevel1 -Xconcurrentbackground0 -Xmx64m
// options: -Xconcurrentlevel2 -Xconcurrentbackground1 -Xms32m -Xmx32m -Xgcthreads4
// stress: without -Xms1m -Xmaxe1m -Xms160m -Xmx160m -Xpartialcompactgc -Xgcpolicy:optavgpause -Xconcurrentlevel1 -Xconcurrentlevel10 -Xconcurrentbackground0 -Xconcurrentbackground3
import java.lang.ref.ReferenceQueue;
import java.lang.ref.WeakReference;

public class ConcurrentReferences {
    static final int ELEMENTS = 1000000;
    static final int REFERENCES = 20000;

    static final class Tracked extends WeakReference {
        final int id;

        Tracked(Object referent, ReferenceQueue queue, int id) {
            super(referent, queue);
            this.id = id;
        }
    }

    static final class Value {
        final int number;

        Value(int number) { this.number = number; }
    }

    static void require(boolean holds, String what) {
        if (!holds) throw new Error("damaged: " + what);
    }

    static final ReferenceQueue queue = new ReferenceQueue();
    static final Tracked[] tracked = new Tracked[REFERENCES];
    static final Value[] keptReferents = new Value[REFERENCES];
    static final int[] timesQueued = new int[REFERENCES];
    static final boolean[] enqueuedByProgram = new boolean[REFERENCES];
    static int nextId;

    static void track(Object[] live, int round) {
        for (int i = 0; i < 500 && nextId < REFERENCES; i++, nextId++) {
            Value referent = new Value(nextId);
            tracked[nextId] = new Tracked(referent, queue, nextId);
            if (nextId % 3 != 0) keptReferents[nextId] = referent;  // the others may be cleared
            if (nextId % 7 == 0) {
                enqueuedByProgram[nextId] = true;
                require(tracked[nextId].enqueue(), "first enqueue");
                require(!tracked[nextId].enqueue(), "second enqueue");
            }
            live[place(round * 7919 + i, round + 1)] = referent;
        }
    }

    static void drainQueue() {
        for (Object polled; (polled = queue.poll()) != null;) {
            Tracked reference = (Tracked) polled;
            require(++timesQueued[reference.id] == 1, "queued once");
            require(enqueuedByProgram[reference.id] || keptReferents[reference.id] == null, "queued while reachable");
        }
    }

    static void checkReferences() {
        for (int id = 0; id < nextId; id++) {
            if (keptReferents[id] == null) continue;
            require(tracked[id].get() == keptReferents[id], "referent of a live object");
            require(keptReferents[id].number == id, "referent's value");
        }
    }

    // The elements of an array at `residue` modulo 5 are left alone by everything else.
    static int place(int number, int residue) { return (number % (ELEMENTS / 5)) * 5 + residue % 5; }

    static Object[] fill(int seed) {
        Object[] array = new Object[ELEMENTS];
        for (int i = seed % 5; i < ELEMENTS; i += 25) array[i] = new Value(i);
        return array;
    }

    static void checkFilled(Object[] array, int seed) {
        for (int i = seed % 5; i < ELEMENTS; i += 25) require(((Value) array[i]).number == i, "element");
    }

    public static void main(String[] args) {
        Object[] held = fill(0);
        int heldSeed = 0;
        for (int round = 1; round <= 40; round++) {
            Object[] fresh = fill(round);  // the old one becomes garbage after this one is complete
            checkFilled(held, heldSeed);
            held = fresh;
            heldSeed = round;
            track(held, round);
            for (int i = 0; i < 2000; i++) held[place(i * 104729, round + 2)] = new byte[i % 64];
            if (round % 10 == 0) System.gc();
            drainQueue();
            checkReferences();
        }
        for (int id = 0; id < nextId; id += 7) keptReferents[id] = null;
        System.gc();
        drainQueue();
        for (int id = 0; id < nextId; id += 7) require(timesQueued[id] == 1, "enqueued by the program");
        System.out.println("intact");  // expect: intact
    }
}
