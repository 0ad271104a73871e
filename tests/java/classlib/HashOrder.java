import java.util.*;

/**
 * The hashed tables list their entries in the order that old programs printed and came to rely on. Each expected line
 * follows from the table's layout: the chain that a key's hash chooses, where new entries join a chain, when and how
 * the table grows, and a walk from the last chain to the first.
 */
public class HashOrder {
    static final String[] WORDS = {"one", "two", "three", "four", "five"};

    static Map fill(Map map, int count) {
        for (int i = 0; i < count; i++) map.put(new Integer(i), "v" + i);
        return map;
    }

    static Map fill(Map map, String[] keys) {
        for (int i = 0; i < keys.length; i++) map.put(keys[i], String.valueOf(i + 1));
        return map;
    }

    static String listed(Enumeration names) {
        StringBuffer text = new StringBuffer();
        while (names.hasMoreElements()) text.append(names.nextElement()).append(' ');
        return text.toString().trim();
    }

    public static void main(String[] args) {
        hashtables();
        hashMaps();
        properties();
    }

    static void hashtables() {
        // Eight keys fill a table of 11; the ninth grows it to 23 first.
        Hashtable numbers = (Hashtable) fill(new Hashtable(), 13);
        System.out.println(numbers);
        // expect: {12=v12, 11=v11, 10=v10, 9=v9, 8=v8, 7=v7, 6=v6, 5=v5, 4=v4, 3=v3, 2=v2, 1=v1, 0=v0}
        System.out.println(fill(new Hashtable(), WORDS)); // expect: {five=5, two=2, one=1, three=3, four=4}
        System.out.println(listed(((Hashtable) fill(new Hashtable(0), 5)).keys())); // expect: 4 3 2 1 0
        Hashtable copy = (Hashtable) numbers.clone();
        for (Iterator keys = copy.keySet().iterator(); keys.hasNext();) {
            if (((Integer) keys.next()).intValue() % 3 != 0) keys.remove();
        }
        System.out.println(copy + " " + listed(copy.elements()) + " " + numbers.size());
        // expect: {12=v12, 9=v9, 6=v6, 3=v3, 0=v0} v12 v9 v6 v3 v0 13
    }

    static void hashMaps() {
        // A collision in the chain of 4, where the later key comes first.
        System.out.println(fill(new HashMap(), WORDS)); // expect: {one=1, two=2, five=5, four=4, three=3}
        System.out.println(new HashSet(Arrays.asList(WORDS))); // expect: [one, two, five, four, three]
        // The thirteenth key doubles the table to 32.
        Map numbers = fill(new HashMap(), 21);
        System.out.println(numbers);
        // expect: {15=v15, 4=v4, 19=v19, 8=v8, 11=v11, 16=v16, 18=v18, 3=v3, 7=v7, 12=v12, 17=v17, 2=v2, 13=v13, 9=v9, 6=v6, 1=v1, 20=v20, 14=v14, 10=v10, 5=v5, 0=v0}
        Set set = new HashSet();
        for (int i = 0; i < 21; i++) set.add(new Integer(i));
        System.out.println(set.equals(numbers.keySet()) + " " + set);
        // expect: true [15, 4, 19, 8, 11, 16, 18, 3, 7, 12, 17, 2, 13, 9, 6, 1, 20, 14, 10, 5, 0]
        Map grown = new HashMap();
        grown.putAll(numbers);
        System.out.println(grown.toString().equals(numbers.toString())); // expect: true
        // A copy starts at 32 and takes the keys in the table's order 12 down to 0.
        System.out.println(new HashMap(fill(new Hashtable(), 13)).keySet());
        // expect: [4, 8, 11, 3, 7, 12, 2, 9, 6, 1, 10, 5, 0]
        Map withNull = fill(new HashMap(0), 3);
        withNull.put(null, "none");
        System.out.println(withNull.get(null) + " " + withNull.containsKey(null) + " " + withNull.size());
        // expect: none true 4
    }

    static void properties() {
        Properties defaults = new Properties();
        fill(defaults, WORDS);
        Properties own = new Properties(defaults);
        fill(own, new String[] {"six", "seven", "eight", "nine", "ten"});
        System.out.println(listed(own.propertyNames()));
        // expect: three six ten seven nine one five four two eight

        // A subclass that hides some keys and changes the values is seen by the listing and the names, which are in
        // the order of a table of eleven buckets, the later of two in a bucket first.
        Properties masked = new Properties(defaults) {
            public synchronized Enumeration keys() {
                Vector shown = new Vector();
                for (Enumeration all = super.keys(); all.hasMoreElements();) {
                    Object key = all.nextElement();
                    if (!key.equals("six")) shown.add(key);
                }
                return shown.elements();
            }

            public synchronized Object get(Object key) { return "<" + super.get(key) + ">"; }
        };
        fill(masked, new String[] {"six", "seven"});
        System.out.println(listed(masked.propertyNames()));
        // expect: five two one seven three four
        java.io.StringWriter listing = new java.io.StringWriter();
        masked.list(new java.io.PrintWriter(listing, true));
        System.out.println(listing.toString().replaceAll(System.getProperty("line.separator"), " ").trim());
        // expect: -- listing properties -- five=5 two=2 one=1 seven=<2> three=3 four=4
    }
}
