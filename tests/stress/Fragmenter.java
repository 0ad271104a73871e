// Keeps a large heap nearly full and badly fragmented, so that the collector chooses to compact it section by section.
import java.util.Random;

public class Fragmenter {
    static final class Cell {
        int id;
        int hash;
        Cell peer;
        int peerId;
        int[] data;
    }

    public static void main(String[] args) {
        Random random = new Random();
        Cell[] cells = new Cell[400000];
        for (int id = 1; id < 7 * cells.length; id++) {
            int slot = id <= cells.length ? id - 1 : random.nextInt(cells.length);
            Cell old = cells[slot];
            if (old != null) {
                boolean intact = old.data[0] == old.id && (old.peer == null || old.peer.id == old.peerId)
                        && (old.hash == 0 || old.hash == old.hashCode());
                if (!intact) throw new Error("a cell is damaged");
                old.peer = null;
                old.data = null;
            }
            Cell cell = cells[slot] = new Cell();
            cell.id = id;
            cell.data = new int[1 + random.nextInt(id % 5000 == 0 ? 100000 : 100)];
            cell.data[0] = id;
            cell.peer = cells[random.nextInt(cells.length)];
            if (cell.peer != null) cell.peerId = cell.peer.id;
            if (id % 1000 == 0) cell.hash = cell.hashCode();
        }
        System.out.println("intact");
    }
}
