/** The iterations that it takes to draw the Mandelbrot set. */
public class FloatingArithmetic {
    static int escapeTime(double cr, double ci) {
        double zr = 0.0;
        double zi = 0.0;
        int steps = 0;
        while (steps < 100 && zr * zr + zi * zi <= 4.0) {
            double next = zr * zr - zi * zi + cr;
            zi = 2.0 * zr * zi + ci;
            zr = next;
            steps++;
        }
        return steps;
    }

    public static void main(String[] args) {
        int total = 0;
        for (int y = 0; y < 600; y++) {
            for (int x = 0; x < 600; x++) total += escapeTime(x / 200.0 - 2.0, y / 300.0 - 1.0);
        }
        System.out.println(total);
    }
}
