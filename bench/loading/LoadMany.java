/** Loads, links and initialises the classes C0, C1, ... of the class path, as many as the argument says. */
public class LoadMany {
    public static void main(String[] args) throws Exception {
        for (int i = 0, count = Integer.parseInt(args[0]); i < count; i++) Class.forName("many.C" + i).newInstance();
    }
}
