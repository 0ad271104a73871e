/** One interface call site with three classes, which list the interface at different places. */
public class InterfaceDispatch {
    interface Shape {
        int area();
    }

    static class Square implements Shape {
        int side;

        Square(int side) { this.side = side; }

        public int area() { return side * side; }
    }

    static class Strip implements Cloneable, Shape {
        int length;

        Strip(int length) { this.length = length; }

        public int area() { return length * 2; }
    }

    static class Frame implements Shape, java.io.Serializable {
        int side;

        Frame(int side) { this.side = side; }

        public int area() { return side * 4 - 4; }
    }

    public static void main(String[] args) {
        Shape[] shapes = new Shape[91];
        for (int i = 1; i <= 90; i++) {
            shapes[i] = i % 3 == 0 ? new Square(i) : i % 3 == 1 ? (Shape) new Strip(i) : new Frame(i);
        }
        int sum = 0;
        for (int round = 0; round < 200000; round++) {
            for (int i = 1; i <= 90; i++) sum += shapes[i].area();
            sum %= 1000003;
        }
        System.out.println(sum);
    }
}
