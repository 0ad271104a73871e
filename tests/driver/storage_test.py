"""The heap's options and what -verbose:gc shows of the collector's decisions."""

import re
import unittest

import harness

# Each argument is a step: keep=KB of small objects, with as many dropped between them; drop; churn=MB of garbage; gc.
WORKLOAD = """
public class Workload {
    static Object[][] kept = new Object[256][];
    static long expected;

    static void keep(int kilobytes) {
        for (int i = 0; i < kilobytes; i++) {
            int[] data = new int[248];
            data[247] = i;
            expected += i;
            kept[i % 256] = new Object[] {kept[i % 256], data, new int[i % 64].getClass()};
        }
    }

    static boolean isIntact() {
        long sum = 0;
        for (int i = 0; i < kept.length; i++) {
            for (Object[] link = kept[i]; link != null; link = (Object[]) link[0]) sum += ((int[]) link[1])[247];
        }
        return sum == expected;
    }

    static void step(String verb, int amount) {
        if (verb.equals("keep")) keep(amount);
        if (verb.equals("array")) kept[0] = new Object[] {kept[0], new int[248], new byte[amount]};
        for (int i = 0; verb.equals("churn") && i < amount * 256; i++) new byte[4096 - i % 7 * 8].hashCode();
        for (int i = 0; verb.equals("gc") && i < amount; i++) System.gc();
        if (verb.equals("drop")) {
            java.util.Arrays.fill(kept, null);
            expected = 0;
        }
    }

    public static void main(String[] steps) {
        for (int i = 0; i < steps.length; i++) {
            int sign = steps[i].indexOf('=');
            step(steps[i].substring(0, sign), Integer.parseInt(steps[i].substring(sign + 1)));
        }
        System.out.println(isIntact() ? "intact" : "damaged");
    }
}
"""

QUIET_OUT_OF_MEMORY = {"KYX_HEAPDUMP_OUTOFMEMORY": "FALSE", "KYX_JAVADUMP_OUTOFMEMORY": "FALSE"}

# Fills the heap with small pieces until it is exhausted, and lets them go in the catch. A stack word that still points
# at a link of a chain keeps the rest of it, so there are many chains.
BRIM = """
public class Brim {
    static Object[] held = new Object[64];

    public static void main(String[] args) {
        try {
            for (int i = 0; ; i++) held[i % held.length] = new Object[] {held[i % held.length], new byte[16]};
        } catch (OutOfMemoryError expected) {
            for (int i = 0; i < held.length; i++) held[i] = null;
        }
        System.out.println("caught");
    }
}
"""

# A class that cannot be loaded for want of memory is loaded once there is memory again, and an object of it made.
LOADING_WHEN_FULL = """
public class LoadingWhenFull {
    static Object[] held = new Object[64];

    // Small pieces, so that hardly a word is left.
    static void fill() {
        try {
            for (int i = 0; ; i++) held[i % held.length] = new Object[] {held[i % held.length], new byte[400]};
        } catch (OutOfMemoryError expected) {
        }
    }

    static void release() {
        for (int i = 0; i < held.length; i++) held[i] = null;
    }

    // Loading the class asks this class's loader, which needs a string of the class's name. A catch must let go of
    // the pieces before it does anything else: even a string constant is only made when it is first used.
    static int useVector() {
        return new java.util.Vector(3).capacity();
    }

    public static void main(String[] args) {
        fill();
        int capacity;
        try {
            capacity = useVector();
        } catch (OutOfMemoryError expected) {
            release();
            capacity = 0;
        }
        release();
        System.out.println(capacity == 3 || capacity == 0);
        System.out.println(useVector());
    }
}
"""

# Collections after the first find nothing to move, while the frame of main, which the collector reads as a conservative
# root, holds an object in place. The finalizer thread may run the one finalizer that start-up leaves after any of them,
# and the next one then compacts the space that it freed: so either the second or the third moves nothing.
STILL = """
public class Still {
    public static void main(String[] args) {
        byte[] held = new byte[100];
        for (int i = 0; i < 10; i++) System.gc();
        System.out.println(held.length);
    }
}
"""

UNLOADER = """
import java.io.*;

public class Unloader extends ClassLoader implements Runnable {
    static Object survivor;

    static Class define() throws IOException {
        byte[] bytes = new byte[(int) new File("apart/Guest.class").length()];
        new FileInputStream("apart/Guest.class").read(bytes);
        return new Unloader().defineClass("Guest", bytes, 0, bytes.length);
    }

    public void run() {
        try {
            Object guest = define().newInstance();
            if (survivor == null) survivor = guest;
        } catch (Exception thrown) {
            thrown.printStackTrace();
        }
    }

    // On a thread that ends, so that no stack keeps a reference.
    public static void main(String[] args) throws Exception {
        for (int i = 0; i < 4; i++) {
            Thread thread = new Thread(new Unloader());
            thread.start();
            thread.join();
            Thread.sleep(20);
            for (int round = 0; round < 3; round++) {
                System.gc();
                System.runFinalization();
            }
        }
        System.out.println(survivor);
    }
}
"""

GUEST = """
public class Guest {
    static String greeting = new String("still here");
    public String toString() { return greeting; }
}
"""

# Linked nodes among garbage, reached from a system static and from a local, with identity hashes taken, checked after
# collections that compact.
LINKED_NODES = """
import java.util.Hashtable;

public class LinkedNodes {
    static class Node {
        Node next;
        int[] data;
        int id;
    }

    public static void main(String[] args) {
        Node head = null;
        Node[] byId = new Node[3000];
        int[] hashes = new int[3000];
        Hashtable every10th = new Hashtable();
        System.getProperties().put("nodes", every10th);
        for (int i = 0; i < byId.length; i++) {
            for (int j = 0; j < 20; j++) new int[j * 3 + 1].hashCode();
            Node node = byId[i] = new Node();
            node.id = i;
            node.data = new int[i % 50 + 1];
            node.data[0] = 7 * i;
            node.next = head;
            head = node;
            hashes[i] = System.identityHashCode(node);
            if (i % 10 == 0) every10th.put(new Integer(i), node);
        }
        for (int round = 0; round < 3; round++) {
            for (int k = 0; k < 5000; k++) new byte[k % 300].hashCode();
            System.gc();
        }
        int bad = 0;
        for (Node node = head; node != null; node = node.next) {
            if (node.data[0] != 7 * node.id || byId[node.id] != node || hashes[node.id] != System.identityHashCode(node))
                bad++;
        }
        for (int i = 0; i < byId.length; i += 10) if (every10th.get(new Integer(i)) != byId[i]) bad++;
        System.out.println(bad == 0 ? "intact" : bad + " damaged");
    }
}
"""

# A loader whose classes a master could share: in a resettable machine their class objects go to the ACS heap. It
# defines many classes from one, renamed.
SHAREABLE = """
import java.io.*;

public class Shareable extends ClassLoader implements com.kyx.jvm.classloader.Shareable {
    public static void main(String[] args) throws Exception {
        InputStream in = new FileInputStream("C000.class");
        byte[] template = new byte[in.available()];
        in.read(template);
        in.close();
        Shareable loader = new Shareable();
        int sum = 0;
        for (int i = 0; i < 600; i++) {
            String name = "D" + (char) ('0' + i / 100) + (char) ('0' + i / 10 % 10) + (char) ('0' + i % 10);
            byte[] bytes = (byte[]) template.clone();
            for (int at = 0; at + 4 <= bytes.length; at++) {
                if (new String(bytes, at, 4, "ISO-8859-1").equals("C000")) name.getBytes(0, 4, bytes, at);
            }
            sum += loader.defineClass(name, bytes, 0, bytes.length).getField("value").getInt(null);
        }
        System.gc();
        System.out.println(sum);
    }
}
"""

TEMPLATE_CLASS = "public class C000 { public static int value = 7; }\n"

# A system class, on the boot class path: its statics outlive the resets. Promotion does not follow `b`.
KEEPER = """
public class Keeper {
    public static Object kept;
    public static int hash;
    public static Object b;
    public static Object c;
    public static int intactLists;

    static String kyxJVMGetExcludedFields() { return "bc;b"; }

    static native int reset();

    // After a reset that failed, when there is no application class loader.
    public static String churn() {
        int[][] kept = new int[1000][];
        for (int i = 0; i < 300000; i++) kept[i % 1000] = new int[i % 50];
        System.gc();
        return "kept " + kept[999].length;
    }

    // Holds what a use left in `kept` in a local only, across a reset that it asks for.
    public static String holdAcrossReset() {
        int[] held = (int[]) kept;
        kept = null;
        return reset() + " " + held[2];
    }

    public static String intactLists() { return String.valueOf(intactLists); }
}
"""

# Each use is a class of its own, from the loader of that use.
USE = """
import java.util.Vector;

public class Use {
    static class Thing {}

    static int[] ownData = new int[1 << 18];

    public static String keep() {
        Vector list = new Vector();
        for (int i = 0; i < 100; i++) list.add("item " + i);
        Object[] kept = {new StringBuffer("text"), list, list, new int[] {1, 2, 3}};
        Keeper.kept = kept;
        Keeper.hash = System.identityHashCode(kept);
        Keeper.b = new StringBuffer("excluded");
        Keeper.c = new StringBuffer("followed");
        for (int i = 0; i < 40000; i++) new int[25].hashCode();
        return check();
    }

    public static String check() {
        Object[] kept = (Object[]) Keeper.kept;
        Vector list = (Vector) kept[1];
        return kept[0] + " " + list.size() + " " + list.get(99) + " " + (kept[2] == list) + " " + ((int[]) kept[3])[2]
               + " " + (Keeper.hash == System.identityHashCode(kept)) + " b=" + Keeper.b + " c=" + Keeper.c;
    }

    public static String park() {
        Keeper.kept = new int[] {1, 2, 3};
        return null;
    }

    public static String leaveApplicationObject() {
        Keeper.kept = new Thing();
        return null;
    }

    // The reset promotes the string, and then fails at the application object. The use's garbage refers to the string.
    public static String keepBesideApplicationObject() {
        String text = new String("kept");
        new Object[] {text}.hashCode();
        Keeper.kept = new Object[] {text, new Thing()};
        return null;
    }

    // Fills the transient heap, whose collections compact it; the reset then traces the heap once it has promoted what
    // Keeper keeps.
    public static String compactAndPark() {
        for (int i = 0; i < 200000; i++) new int[100].hashCode();
        return park();
    }

    public static String readParked() { return String.valueOf(((int[]) Keeper.kept)[2]); }

    static class Mortal {
        protected void finalize() {}
    }

    static Object[] dead;

    // Middleware wraps objects of the use in arrays of its own heap, which the use drops. A thread that has ended
    // leaves no stale words that would keep them. The reset runs the use's finalizers, so it takes more than one pass.
    public static String wrapAndDrop() throws InterruptedException {
        dead = new Object[16];
        Thread wrapping = new Thread() {
            public void run() {
                for (int i = 0; i < 20000; i++) dead[i % 16] = Wrappers.wrap(new int[] {i});
            }
        };
        wrapping.start();
        wrapping.join();
        for (int i = 0; i < 5; i++) new Mortal();
        return null;
    }

    static Object[] grown;

    // Keeps 24 MB until the use ends, so that the transient heap grows far beyond its size at the reset, and answers
    // a sum over all of it once it is all in place.
    public static String grow() {
        grown = new Object[3000];
        for (int i = 0; i < grown.length; i++) {
            int[] block = new int[2000];
            for (int j = 0; j < block.length; j++) block[j] = i + j;
            grown[i] = block;
        }
        long sum = 0;
        for (int i = 0; i < grown.length; i++) {
            int[] block = (int[]) grown[i];
            for (int j = 0; j < block.length; j++) sum += block[j];
        }
        return String.valueOf(sum);
    }

    // Leaves dead middleware objects that refer to objects of the use, which make the reset trace the main heap.
    public static String wrapSome() {
        for (int i = 0; i < 100; i++) Wrappers.wrap(new int[] {i});
        return null;
    }

    static class Node {
        Node next;
        int[] data;
        Object[] box;

        Node(Node next, int i) {
            this.next = next;
            data = new int[] {i};
            box = Wrappers.wrap(null);
        }
    }

    // The reset runs these finalizers, and each collects while it holds a list of its own, whose nodes refer to arrays
    // of the main heap. The lists of those that ran before are garbage by then.
    static class Collecting {
        protected void finalize() {
            Node list = null;
            for (int i = 0; i < 3000; i++) list = new Node(list, i);
            System.gc();
            int sum = 0;
            for (Node node = list; node != null; node = node.next) sum += node.data[0] + node.box.length;
            if (sum == 2999 * 3000 / 2 + 3000) Keeper.intactLists++;
        }
    }

    public static String leaveCollectingFinalizers() {
        for (int i = 0; i < 20; i++) new Collecting();
        return null;
    }

    // Fills the memory of the last use's objects, and more, with words that are no references.
    public static String fillAndCollect() {
        int filled = 0;
        for (int i = 0; i < 100000; i++) {
            int[] fill = new int[i % 13];
            java.util.Arrays.fill(fill, 0x7FFFFFF8);
            filled += fill.length;
        }
        System.gc();
        return String.valueOf(filled);
    }
}
"""

# A loader of middleware, whose classes' objects live in the main heap and outlive the uses.
WRAPPERS = """
import java.io.*;

public class Wrappers extends ClassLoader implements com.kyx.jvm.classloader.Middleware {
    public interface Wrapper {
        Object[] wrap(Object object);

        void hoard();

        void drop(int count);
    }

    static final Wrapper wrapper;

    static {
        try {
            wrapper = (Wrapper) new Wrappers().loadClass("Holder").newInstance();
        } catch (Exception e) {
            throw new Error(e.toString());
        }
    }

    Wrappers() { super(null); }

    protected Class findClass(String name) throws ClassNotFoundException {
        try {
            RandomAccessFile file = new RandomAccessFile("middleware/" + name + ".class", "r");
            byte[] bytes = new byte[(int) file.length()];
            file.readFully(bytes);
            file.close();
            return defineClass(name, bytes, 0, bytes.length);
        } catch (IOException e) {
            throw new ClassNotFoundException(name);
        }
    }

    public static Object[] wrap(Object object) { return wrapper.wrap(object); }

    // Keeps 60000 bytes more in the main heap, for good.
    public static void hoard() { wrapper.hoard(); }

    // Lets go of what the last calls of hoard kept.
    public static void drop(int count) { wrapper.drop(count); }
}
"""

HOLDER = """
import java.util.ArrayList;

public class Holder implements Wrappers.Wrapper {
    static final ArrayList hoard = new ArrayList();

    public Object[] wrap(Object object) { return new Object[] {object}; }

    public void hoard() { hoard.add(new byte[60000]); }

    public void drop(int count) {
        for (int i = 0; i < count; i++) hoard.remove(hoard.size() - 1);
    }
}
"""

REFUSED_OPTIONS = [
    ("-Xms512k", "The specified initial heap size is too small. (1048576 bytes required.)"),
    ("-Xms8m -Xmx4m", "Incompatible initial and maximum heap sizes specified:\n\n"
                      "    initial size: 8388608 bytes, maximum heap size: 4194304 bytes"),
    ("-Xminf0.4 -Xmaxf0.45", "The minimum must be at least .05 less than maximum."),
    ("-Xinitsh1k", "The specified initial System Heap size is too small. (131072 bytes required.)"),
    ("-Xinitsh8388609", "It must not exceed 8388608 bytes"),
    ("-Xms4m -Xmx100m -Xpartialcompactgc", "Cannot specify JVM option -Xpartialcompactgc with option -Xmx less than 128M"),
    ("-Xgcpolicy:optthruput -Xconcurrentlevel2", "Cannot specify JVM option -Xgcpolicy with option -Xconcurrentlevel"),
    ("-Xgcpolicy:optavgpause -Xconcurrentbackground2", "Cannot specify JVM option -Xgcpolicy with option -Xconc"),
    ("-Xresettable -Xconcurrentlevel1", "Cannot specify JVM option -Xresettable with option -Xconcurrentlevel"),
    ("-Xresettable -Xgcpolicy:optavgpause", "Cannot specify JVM option -Xresettable with option -Xgcpolicy:optavgpause"),
    ("-Xresettable -Xms256k", "The specified initial heap size is too small. (524288 bytes required.)"),
    ("-Xresettable -Xinitth256k", "The specified initial Transient heap size is too small. (524288 bytes required.)"),
    ("-Xresettable -Xms4m -Xinitth4m -Xmx6m",
     "The initial Middleware + Transient heap size must be less than the maximum heap size."),
    ("-Xresettable -Xinitacsh131071", "The specified initial ACS Heap size is too small. (131072 bytes required.)"),
    ("-Xresettable -Xinitacsh4194305", "The specified initial ACS Heap size is too large. It must not exceed 4194304"),
    ("-Xconmeter3", "Bad concurrent metering mode : -Xconmeter3"),
    ("-Xconcurrentlevel11", "JVMCI133: Bad concurrent GC level: -Xconcurrentlevel11"),
    ("-Xconcurrentlevel1 -Xconcurrentbackground65", "Bad number of concurrent background threads: 65 (at most 64)"),
]


CENSUS_POINTS = ("stHeapPrintSwitch,stCompactionCensusSwitch,stHoleSwitch,stCensusPinned,stCensusObjects,"
                 "stCensusFreeChunks,stCensusLargeFreeChunks,stCensusStillDosed,stCensusStillThreaded,stHole,stHoleAtEnd")
HEAP_LINE = re.compile(r"^  \*DH\(\d+\)\* ([0-9A-F]{8}) ([af]) x([0-9A-F]{8}) (.*)$")
TRACE_LINE = re.compile(r"^[\d:.]+ \d+ st 0x[0-9a-f]+ +- (\w+) ?(.*)$")


def heap_prints_and_points(log):
    """In the order written: ("print", [(address, allocated, size), ...]) for each heap print, which starts at the
    heap's base, and (name, [value, ...]) for each trace point, its numbers read."""
    events, base = [], None
    for line in log.splitlines():
        if chunk := HEAP_LINE.match(line):
            address, size = int(chunk[1], 16), int(chunk[3], 16)
            base = base or address
            if address == base:
                events.append(("print", []))
            events[-1][1].append((address, chunk[2] == "a", size))
        elif point := TRACE_LINE.match(line):
            events.append((point[1], [int(v, 16) if v.startswith("0x") else v for v in point[2].split(" ")]))
    return events


def compaction_censuses(events):
    """For each compaction: the heap print and the points of its census before it, then those after it."""
    census, chunks, points = None, [], []
    for name, values in events:
        if name != "print":
            points.append((name, values))
            if name == "stCensusFreeChunks":
                census = {"before": chunks, "points before": points}
            continue
        if census and "after" in census:
            yield census | {"points after": points}
            census = None
        elif census:
            census["after"] = values
        chunks, points = values, []


def free_chunks(chunks, smallest=0):
    sizes = [size for _, allocated, size in chunks if not allocated and size >= smallest]
    return len(sizes), sum(sizes), max(sizes, default=0)


def holes(chunks):
    """(object, free bytes before it) for each object that follows free space, and the free bytes at the end."""
    found, gap = [], 0
    for address, allocated, size in chunks:
        if not allocated:
            gap += size
        elif gap:
            found.append((address + 4, gap))
            gap = 0
    return found, gap


class StorageTest(harness.VmTest):
    def work(self, options, steps, **settings):
        """Answers standard error."""
        self.compile(WORKLOAD)
        result = self.java(*options.split(), "Workload", *steps.split(), **settings)
        self.check(result, out="intact\n")
        return result.err

    def test_conflicting_sizes_are_refused(self):
        for options, message in REFUSED_OPTIONS:
            with self.subTest(options):
                self.check(self.java(*options.split(), "Absent"), status=1, err_has=message)

    def test_smallest_heap_and_larger_clusters_work(self):
        self.assertEqual(self.work("-Xms1m -Xmx2m", "keep=300 churn=8"), "")
        self.assertEqual(self.work("-Xms8m -Xk10000 -Xp100k,10k", "churn=8"), "")

    @unittest.skipIf(harness.EMULATOR, "an emulator's own mappings count against the limit")
    def test_a_limited_address_space_takes_a_heap_that_leaves_room_for_the_rest(self):
        self.compile(WORKLOAD)
        for limit in 1200000, 400000:
            with self.subTest(limit):
                limited = ["sh", "-c", f'ulimit -v {limit} && exec "$@"', "sh", harness.JAVA]
                result = harness.run([*limited, "-Xmx1500m", "-verbose:gc", "Workload", "keep=2000", "churn=200"],
                                     cwd=self.dir)
                self.check(result, out="intact\n", err_has="<GC: Reduced max java heap size to ")

    def test_garbage_is_collected_and_reported(self):
        log = self.work("-Xmx16m -verbose:gc", "keep=2000 churn=200")
        self.assertIn("JVMST080: verbosegc is enabled\nJVMST082: -verbose:gc output will be written to stderr\n", log)
        self.assertRegex(log, r"\n<AF\[1\]: Allocation Failure. need \d+ bytes, 0 ms since last AF>\n"
                              r"<AF\[1\]: managing allocation failure, action=[12] .*>\n"
                              r"  <GC\(1\): GC cycle started \w{3} \w{3} .* \d{4}\n"
                              r"  <GC\(1\): freed \d+ bytes, \d+% free \(\d+/4192768\), in \d+ ms>\n"
                              r"  <GC\(1\): mark: \d+ ms, sweep: \d+ ms, compact: \d+ ms>\n"
                              r"  <GC\(1\): refs: soft \d+ \(age >= 32\), weak \d+, final \d+, phantom 0>\n")

    def test_heap_follows_the_live_data(self):
        log = self.work("-Xms4m -Xmx64m -verbose:gc", "keep=30000 drop=0 churn=400 keep=20000")
        changes = re.findall(r"(expanded|shrank) heap (?:fully )?by (\d+) to (\d+) bytes", log)
        total = 4192768
        for verb, change, new_total in changes:
            total += int(change) if verb == "expanded" else -int(change)
            self.assertEqual(total, int(new_total))
        self.assertRegex(" ".join(verb for verb, _, _ in changes), "^expanded.* shrank")

    def test_large_request_is_served_from_the_area_without_a_collection(self):
        log = self.work("-Xms16m -Xmx16m -Xloratio0.8 -verbose:gc", "array=6000000")
        self.assertNotIn("<GC(", log)

    def test_compaction_reasons(self):
        for options, reason in [("", "reason=4"), ("-Xcompactexplicitgc", "reason=1"), ("-Xcompactgc", "reason=7"),
                                ("-Xms160m -Xmx160m -Xpartialcompactgc -Xgcthreads1", "IC reason=13")]:
            with self.subTest(options):
                log = self.work(f"-verbose:gc {options}", "keep=1500 gc=1 keep=500 gc=12")
                self.assertRegex(log, rf"moved [1-9]\d* objects, \d+ bytes, {reason}\b")
        self.assertNotIn("moved", self.work("-verbose:gc -Xnocompactgc", "keep=1500 gc=2"))
        self.assertNotIn("<GC(", self.work("-verbose:gc -Xdisableexplicitgc", "gc=1"))

    def test_an_exhausted_heap_is_not_collected_again_before_the_catch(self):
        """Once the manager gives up, neither the object that the cache could not hold, nor the error that reports it,
        nor the scraps of a full heap lead to another collection of it."""
        self.compile(BRIM)
        for options in "-Xmx24m", "-Xmx24m -Xgcthreads1 -Xloratio0.2":
            with self.subTest(options):
                result = self.java(*options.split(), "-verbose:gc", "Brim", env=QUIET_OUT_OF_MEMORY)
                self.check(result, out="caught\n")
                failures = result.err.split("Allocation Failure.")
                given_up = next(n for n, failure in enumerate(failures) if "action=6" in failure)
                freed = re.search(r"freed \d+ bytes, (\d+)% free", failures[given_up + 1])
                self.assertGreater(int(freed[1]), 50, f"the next collection came before the catch:\n{result.err}")

    def test_an_exhausted_heap_under_partial_compaction_gets_its_error_after_a_few_collections(self):
        """Every collection is an incremental step then. The large object area is sized after each, and gives its room
        back to the full heap; kept at its size, it fed the heap a few hundred bytes a collection, for hours. While a
        step is under way a collection that met the request is enough, however little it left: no warning comes
        before the collection that cannot meet it."""
        self.compile(BRIM)
        result = self.java("-Xms128m", "-Xmx128m", "-Xpartialcompactgc", "-verbose:gc", "Brim", env=QUIET_OUT_OF_MEMORY,
                           timeout=60)
        self.check(result, out="caught\n")
        self.assertLess(result.err.count("Allocation Failure."), 10, result.err)
        self.assertNotIn("free memory getting short", result.err)

    def test_a_class_that_could_not_be_loaded_in_a_full_heap_is_loaded_later(self):
        self.compile(LOADING_WHEN_FULL)
        for options in "-Xmx16m", "-Xms16m -Xmx16m -Xloratio0.2 -Xloincr0.1":
            with self.subTest(options):
                result = self.java(*options.split(), "LoadingWhenFull", env=QUIET_OUT_OF_MEMORY)
                self.check(result, out="true\n3\n")

    def test_allocation_threshold_names_the_caller(self):
        log = self.work("", "array=999000 array=2000000", env={"ALLOCATION_THRESHOLD": "1000000"})
        self.assertRegex(log, r"^Allocation request for 2000016 bytes\n.*Workload.step")

    def test_log_files_rotate(self):
        self.work("-verbose:gc -Xverbosegclog:100%s-#.log,3,2", "gc=7")
        logs = [(self.dir / f"100%s-{number}.log").read_text() for number in (1, 2, 3)]
        self.assertEqual([re.findall(r"GC\((\d)\): freed", log) for log in logs], [["7"], ["3", "4"], ["5", "6"]])

    def test_log_falls_back_to_standard_error(self):
        log = self.work("-verbose:gc -Xverbosegclog:absent/#,2,1", "gc=3")
        self.assertRegex(log, r"(?s)JVMST093: .* absent/1\n.*<GC\(1\).*JVMST094: .* absent/2\n.*<GC\(3\): freed")

    def test_heap_prints_and_the_compaction_census_agree_with_each_other(self):
        log = self.work(f"-Xms4m -Xmx4m -Xcompactgc -verbose:gc -Dkyx.dg.trc.print={CENSUS_POINTS}",
                        "keep=300 churn=2 gc=2")
        total = int(re.search(r"free \(\d+/(\d+)\)", log)[1])
        events = heap_prints_and_points(log)
        for chunks in (chunks for name, chunks in events if name == "print"):
            self.assertEqual([address + size for address, _, size in chunks[:-1]], [a for a, _, _ in chunks[1:]])
            self.assertEqual(sum(size for _, _, size in chunks), total)

        censuses = list(compaction_censuses(events))
        self.assertGreaterEqual(len(censuses), 2)
        for census in censuses:
            points = census["points before"]
            objects = {address + 4 for address, allocated, _ in census["before"] if allocated}
            pinned = [values[0] for name, values in points if name == "stCensusPinned"]
            (_, counts), (_, [largest, average, free_bytes, free_count]) = points[-2:]
            self.assertEqual((counts[0], counts[2]), (len(pinned), 0))
            self.assertEqual(sum(counts[:5]), len(objects))
            self.assertLessEqual(set(pinned), objects)
            self.assertEqual((free_count, free_bytes, largest), free_chunks(census["before"]))
            self.assertEqual(average, free_bytes // free_count)

            points, after = census["points after"], census["after"]
            self.assertEqual(sum(allocated for _, allocated, _ in after), len(objects), "a compaction frees nothing")
            self.assertEqual(points[0][0], "stCensusLargeFreeChunks")
            self.assertEqual(tuple(points[0][1][:3]), free_chunks(after, smallest=524))
            found, end = holes(after)
            self.assertEqual([tuple(values[1:3]) for name, values in points if name == "stHole"], found)
            self.assertEqual([values[2] for name, values in points if name == "stHoleAtEnd"], [end] if end else [])
            self.assertEqual({name for name, _ in points}, {"stCensusLargeFreeChunks", "stHole", "stHoleAtEnd"})

    def test_a_compaction_that_moves_nothing_lets_go_of_what_it_kept_in_place(self):
        self.compile(STILL)
        result = self.java("-Xcompactgc", "-verbose:gc", "-Dkyx.dg.trc.maximal=stCompactionCensusSwitch",
                           "-Dkyx.dg.trc.print=stCensusStillDosed,stCensusStillThreaded", "Still")
        self.check(result, out="100\n")
        # The machine's own threads may still allocate between the first collections, but not between ten of them.
        self.assertRegex(result.err, r"<GC\(\d+\): moved 0 objects, 0 bytes, reason=7>")
        self.assertNotIn(" - stCensusStill", result.err)

    def test_classes_of_dead_loaders_are_unloaded(self):
        self.compile(UNLOADER)
        self.compile(GUEST, into="apart")
        result = self.java("-verbose:gc", "-Xcompactgc", "Unloader")
        self.check(result, out="still here\n", err_has="unloaded and freed 1 class>")
        blocks = re.findall(r"freeing class Guest\(([0-9A-F]{8})\)>", result.err)
        self.assertEqual(len(blocks), 3, result)
        self.assertEqual(len(set(blocks)), 1, "the block of an unloaded class should be reused")

        result = self.java("-verbose:gc", "-Xnoclassgc", "Unloader")
        self.check(result, out="still here\n")
        self.assertNotRegex(result.err, "freeing class|unloaded")


    def test_a_resettable_machine_puts_the_use_in_the_transient_heap(self):
        log = self.work("-Xresettable -Xinitacsh4194304 -Xmx16m -verbose:gc", "keep=2000 churn=200")
        self.assertRegex(log, r"\n<TH_AF\[1\]: Transient heap Allocation Failure. need \d+ bytes, 0 ms since last TH_AF>\n"
                              r"<TH_AF\[1\]: managing TH allocation failure, action=3 \(\d+/\d+\)>\n")
        self.assertRegex(log, r"<GC\(\d+\): freed [1-9]\d* bytes from Transient Heap \d+% free")
        # The heap grows by whole slices until it meets the main heap, and then it is collected.
        sizes = re.findall(r"expanded transient heap (fully )?by (\d+) to (\d+) bytes", log)
        self.assertTrue(sizes and sizes[-1][0] == "fully ", log)
        for (_, _, before), (_, added, after) in zip(sizes, sizes[1:]):
            self.assertEqual(int(before) + int(added), int(after))
            self.assertEqual(int(added) % 65536, 0)
        # The bit vectors follow; the alloc bits' line alone stands at the margin.
        self.assertRegex(log, r"\n  <GC\(\d+\): expanded transient mark bits by \d+ to \d+ bytes>\n")
        self.assertRegex(log, r"\n<GC\(\d+\): expanded transient alloc bits by \d+ to \d+ bytes>\n")
        self.assertIn("action=2", log)

    def test_transient_compaction_keeps_references_and_hashes(self):
        self.compile(LINKED_NODES)
        result = self.java("-Xresettable", "-Xmx6m", "-Xcompactgc", "-verbose:gc", "LinkedNodes")
        self.check(result, out="intact\n")
        self.assertRegex(result.err, r"<GC\(\d+\): TH moved [1-9]\d* objects, \d+ bytes, reason=7\b")

    def test_a_full_transient_heap_is_reported_and_dumped(self):
        self.compile(BRIM)
        result = self.java("-Xresettable", "-Xmx16m", "Brim", env={"JAVA_DUMP_OPTS": "ONOUTOFMEMORY(JAVADUMP)"})
        self.check(result, out_has="caught\n",
                   err_has="JVMST110: Insufficient space in transient Javaheap to satisfy allocation request\n")
        dump = next(self.dir.glob("javacore.*.txt")).read_text()
        self.assertIn("1STGCMODES     Resettable GC: Yes\n", dump)
        self.assertRegex(dump, r"1STTHBASE      Transient Heap Base: 0x[0-9A-F]{8}\n"
                               r"1STTHLIM       Transient Heap Limit: 0x[0-9A-F]{8}\n")

    def test_the_class_objects_of_a_shareable_loader_go_to_the_acs_heap(self):
        self.compile(TEMPLATE_CLASS, SHAREABLE)
        result = self.java("-Xresettable", "-verbose:gc", "Shareable")
        self.check(result, out="4200\n")
        self.assertGreaterEqual(len(re.findall(r"<GC\[\d+\]: Expanded ACS Heap by (65536|131072) bytes\n", result.err)), 1)
        self.check(self.java("-verbose:gc", "Shareable"), out="4200\n")
        self.assertNotIn("ACS", self.java("-verbose:gc", "Shareable").err)


    def reset_host(self, scenario):
        self.compile(KEEPER, WRAPPERS, into="boot")
        self.compile(HOLDER, into="middleware", class_path="boot")
        self.compile(USE, class_path="boot")
        return self.host("transient", scenario)

    def check_sound_reset(self, scenario, out):
        """Runs a scenario whose collections check the structures first, which must find no fault."""
        result = self.reset_host(scenario)
        self.check(result, out=out)
        self.assertNotRegex(result.err, r'stStructureCheck (?!.*"(MH|TH) heap- )')

    def test_a_reset_promotes_what_a_system_static_reaches(self):
        kept = "text 100 item 99 true 3 true"
        self.check(self.reset_host("promotion"), err="",
                   out=f"keep: {kept} b=excluded c=followed\nreset done\n"
                       f"check: {kept} b=null c=followed\nreset done\ncheck: {kept} b=null c=followed\n")

    def test_an_application_object_in_a_system_static_makes_every_reset_fail(self):
        self.check(self.reset_host("application-object"), err="", out="reset failed\nreset failed\n")

    # The use's garbage gets its bits when the reset stops, and referred to the string that the reset moved out.
    def test_a_reset_that_fails_after_it_promoted_leaves_no_reference_to_what_it_moved(self):
        self.check_sound_reset("promoted-then-failed", "reset failed\nchurn: kept 49\n")

    def test_the_profiler_finds_a_new_object_of_the_use(self):
        self.check(self.reset_host("profiler-id"), err="", out="the ID of a new object names it\n")

    # Interpreted frames live on the machine stack, beyond the engine's walk of a thread's frames.
    def test_a_use_object_in_an_interpreted_local_makes_the_reset_fail(self):
        self.check(self.reset_host("interpreted-local"), err="", out="holdAcrossReset: -1 3\nreset failed\n")

    # The reset leaves the threads' transient caches as they were. The trace that follows a compaction completes them,
    # and what the reset has already moved out of one must not come back as an object.
    def test_the_trace_after_a_compaction_keeps_the_heap_sound(self):
        self.check_sound_reset("compacted", "reset done\nreadParked: 3\n")

    # The main heap took memory from the transient heap, and can give only some of it back at the reset.
    def test_a_transient_heap_that_cannot_have_its_size_back_is_laid_out_all_the_same(self):
        self.check_sound_reset("no-room-to-restore", "reset failed, transient heap laid out smaller\nchurn: kept 49\n")

    # Collections during the reset leave no dead object of the use that refers to memory that they freed.
    def test_collections_in_the_finalizers_of_a_reset_keep_the_heap_sound(self):
        self.check_sound_reset("collecting-finalizers", "reset done\nintactLists: 20\nfillAndCollect: 599982\n")

    # Each reset gives back what the use grew the heap by after it has answered, while the next use grows it again
    # over the same memory.
    def test_a_heap_that_grows_again_after_a_reset_keeps_what_it_holds(self):
        given_back = "" if harness.WINDOWS else "memory given back\n"
        self.check_sound_reset("regrown", "grow: 14994000000\nreset done\n" * 3 + given_back)

    def test_dead_middleware_objects_leave_no_dangling_references_after_a_reset(self):
        self.check_sound_reset("dead-wrappers", "reset done\nfillAndCollect: 599982\n" * 3)


if __name__ == "__main__":
    harness.main()
