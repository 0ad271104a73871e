// Objects followed through their allocation, moves and frees: with a fragmented heap and compaction on every
// collection, the IDs that the agent keeps are those of a level-2 heap dump, and an ID from before a move is refused.
// options: -XrunJvmpiAgent:objects -Xcompactgc -Xmx16m
// stress: no
// expect: instances held 2000, followed 2000, in the dump 2000; objects moved: 1
// expect: the IDs followed through the moves are those of the dump: 1
// expect: RequestEvent(OBJECT_ALLOC) names the class of each: 1
// expect: an ID from before a move: RequestEvent -1, object dump -1
public class Moved {
    static class Item {
        int[] payload = new int[3];
    }

    static native void verify(int held);

    public static void main(String[] args) {
        System.loadLibrary("JvmpiAgent");
        Object[] all = new Object[4000];
        for (int i = 0; i < all.length; i++) all[i] = new Item();
        Item[] held = new Item[all.length / 2];
        for (int i = 0; i < held.length; i++) held[i] = (Item) all[2 * i + 1];
        all = null;
        System.gc();
        System.gc();
        verify(held.length);
        if (held[0] == null) System.out.println("lost");
    }
}
