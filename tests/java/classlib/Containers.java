import java.util.*;

/** Random operations on every kind of list and map, compared with plain arrays; then views and algorithms. */
public class Containers {
    static final int KEYS = 40;
    static final Random random = new Random(1);

    static void show(Object value) { System.out.println(value); }

    static void check(boolean condition, Object subject) {
        if (!condition) throw new Error("wrong: " + subject.getClass() + subject);
    }

    public static void main(String[] args) {
        List[] lists = {new ArrayList(0), new LinkedList(), new Vector(1, 1), Collections.synchronizedList(new Stack()),
                        new LinkedList(Collections.nCopies(4, "outside")).subList(2, 2)};
        for (int i = 0; i < lists.length; i++) exercise(lists[i]);
        Map[] maps = {new HashMap(1), new LinkedHashMap(2, 4, true), new Hashtable(), new TreeMap(), new WeakHashMap(),
                      new IdentityHashMap(), new TreeMap().subMap(new Integer(0), new Integer(KEYS << 16))};
        for (int i = 0; i < maps.length; i++) exercise(maps[i]);
        balance();
        views();
        algorithms();
        bits();
        enumerationOfChangingTable();
    }

    static void exercise(List list) {
        StringBuffer model = new StringBuffer();
        for (int step = 0; step < 400; step++) {
            int at = random.nextInt(model.length() + 1);
            Character element = new Character((char) ('a' + random.nextInt(26)));
            int choice = at == model.length() ? 0 : random.nextInt(7);
            if (choice < 3) {
                list.add(at, element);
                model.insert(at, element);
            } else if (choice == 3) {
                check(list.remove(at).equals(new Character(model.charAt(at))), list);
                model.deleteCharAt(at);
            } else if (choice == 4) {
                ListIterator position = list.listIterator(at + 1);
                position.previous();
                position.remove();
                position.add(element);
                check(position.nextIndex() == at + 1, list);
                model.setCharAt(at, element.charValue());
            } else if (choice == 5) {
                list.subList(at, Math.min(at + 2, list.size())).clear();
                model.delete(at, at + 2);
            } else {
                check(list.lastIndexOf(element) == model.lastIndexOf(element.toString()), list);
                list.addAll(at, Collections.nCopies(2, element));
                model.insert(at, element).insert(at, element);
            }
        }
        StringBuffer actual = new StringBuffer();
        for (Iterator walk = list.iterator(); walk.hasNext();) actual.append(walk.next());
        check(model.toString().contentEquals(actual) && list.equals(new ArrayList(list)), list);
    }

    static void exercise(Map map) {
        Integer[] keys = new Integer[KEYS];
        for (int i = 0; i < KEYS; i++) keys[i] = new Integer(i % 2 == 0 ? i : i << 16 | i); // half of them collide
        Object[] model = new Object[KEYS];
        for (int step = 0; step < 1000; step++) {
            int i = random.nextInt(KEYS);
            Object value = random.nextInt(3) == 0 ? null : keys[random.nextInt(KEYS)];
            check(map.get(keys[i]) == model[i], map);
            check((value == null ? map.remove(keys[i]) : map.put(keys[i], value)) == model[i], map);
            model[i] = value;
            if (step % 100 > 0) continue;
            for (Iterator walk = map.entrySet().iterator(); walk.hasNext();) {
                Map.Entry entry = (Map.Entry) walk.next();
                int index = ((Integer) entry.getKey()).intValue() & 0xFFFF;
                check(entry.getValue() == model[index], map);
                if (random.nextBoolean()) continue;
                walk.remove();
                model[index] = null;
            }
        }
        List present = new ArrayList(Arrays.asList(model));
        present.removeAll(Collections.singleton(null));
        check(map.size() == present.size() && map.values().containsAll(present) && new HashMap(map).equals(map), map);
    }

    // A tree that lost its balance would need many more comparisons.
    static void balance() {
        final int[] comparisons = {0};
        TreeSet set = new TreeSet(new Comparator() {
            public int compare(Object a, Object b) {
                comparisons[0]++;
                return ((Integer) a).compareTo(b);
            }
        });
        for (int i = 0; i < 2000; i++) set.add(new Integer(i % 2 == 0 ? i : -i));
        set.subSet(new Integer(-1000), new Integer(1000)).clear();
        for (Iterator walk = set.iterator(); walk.hasNext();) {
            comparisons[0] = 0;
            check(set.contains(walk.next()) && comparisons[0] <= 14, set);
        }
    }

    static void views() {
        TreeSet set = new TreeSet(Arrays.asList(new String[] {"d", "b", "f", "a"}));
        SortedSet middle = set.subSet("b", "f");
        middle.add("c");
        show(set + " " + middle + middle.last() + middle.headSet("b").isEmpty());
        // expect: [a, b, c, d, f] [b, c, d]dtrue

        Map recent = new LinkedHashMap(4, 0.75f, true) {
            protected boolean removeEldestEntry(Map.Entry eldest) { return size() > 3; }
        };
        for (int i = 0; i < 6; i++) recent.put("abcade".substring(i, i + 1), null);
        Map copy = (Map) ((HashMap) recent).clone();
        recent.get("a");
        show(recent.keySet() + " " + copy); // expect: [d, e, a] {a=null, d=null, e=null}

        for (int i = 0; i < 5; i++) {
            try {
                Iterator walk = (i == 0 ? (Collection) set : recent.values()).iterator();
                if (i == 0) set.add("z");
                if (i == 1) recent.put("z", "");
                if (i == 2) middle.add("z");
                if (i == 3) walk.remove();
                walk.next();
                ((Map.Entry) Collections.unmodifiableMap(recent).entrySet().toArray()[0]).setValue("");
            } catch (RuntimeException e) {
                show(e.getClass().getName());
            }
        }
        // expect: java.util.ConcurrentModificationException
        // expect: java.util.ConcurrentModificationException
        // expect: java.lang.IllegalArgumentException
        // expect: java.lang.IllegalStateException
        // expect: java.lang.UnsupportedOperationException
    }

    static void algorithms() {
        List words = Collections.list(new StringTokenizer("b2 A1 c1 a2 B1 C2 b3 a3 c3 A4 B4 C4 b5 a5 c5 a6"));
        Collections.sort(words, new Comparator() {
            public int compare(Object a, Object b) {
                Comparator order = String.CASE_INSENSITIVE_ORDER;
                return order.compare(((String) a).substring(0, 1), ((String) b).substring(0, 1));
            }
        });
        Collections.rotate(words, -6);
        show(words); // expect: [b2, B1, b3, B4, b5, c1, C2, c3, C4, c5, A1, a2, a3, A4, a5, a6]

        double[] reals = {9, Double.NaN, 0.0, -1, -0.0, Double.NaN, 1 / 0.0, -9};
        Arrays.sort(reals, 1, 7);
        show(Arrays.equals(reals, new double[] {9, -1, -0.0, 0.0, 1 / 0.0, Double.NaN, Double.NaN, -9}) + " "
             + Arrays.binarySearch(new long[] {1, 3, 5}, 4)); // expect: true -3
        char[] chars = new char[1000];
        Arrays.fill(chars, 1, 999, '\uffff');
        Arrays.sort(chars);
        show("" + new String(chars).indexOf('\uffff')); // expect: 2
    }

    static void bits() {
        BitSet bits = new BitSet(0);
        bits.set(30, 97);
        bits.flip(32, 96);
        bits.set(128);
        show(bits + " " + bits.length() + " " + bits.nextClearBit(30) + " " + bits.get(31, 100) + " "
             + bits.cardinality());
        // expect: {30, 31, 96, 128} 129 32 {0, 65} 4
    }

    static void enumerationOfChangingTable() {
        Hashtable table = new Hashtable();
        for (int i = 0; i < 10; i++) table.put(new Integer(i), "old");
        int pairs = 0;
        for (Enumeration keys = table.keys(); keys.hasMoreElements(); pairs++) {
            int key = ((Integer) keys.nextElement()).intValue();
            table.remove(new Integer(9 - key));
            for (int i = 1; i < 10; i++) table.put(new Integer(100 * i + key), "new");
        }
        System.out.println(pairs); // expect: 5
        // Old programs keep a table inside itself; its hash code counts the inner one as 0, as 1.1 did.
        Hashtable holder = new Hashtable();
        holder.put("self", holder);
        System.out.println(holder.hashCode() == "self".hashCode()); // expect: true
    }
}
