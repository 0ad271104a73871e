/** The Mandelbrot set as a bitmap, eight pixels a byte; prints a checksum of the bytes. */
public class Mandelbrot {
    public static void main(String[] args) {
        int size = 800;
        int checksum = 0;
        for (int y = 0; y < size; y++) {
            double ci = 2.0 * y / size - 1.0;
            int bits = 0, count = 0;
            for (int x = 0; x < size; x++) {
                double cr = 2.0 * x / size - 1.5;
                double zr = 0.0, zi = 0.0, tr = 0.0, ti = 0.0;
                int iteration = 0;
                while (iteration < 50 && tr + ti <= 4.0) {
                    zi = 2.0 * zr * zi + ci;
                    zr = tr - ti + cr;
                    tr = zr * zr;
                    ti = zi * zi;
                    iteration++;
                }
                bits = bits * 2 + (tr + ti <= 4.0 ? 1 : 0);
                count++;
                if (count == 8 || x == size - 1) {
                    checksum = (checksum * 31 + bits) % 1000003;
                    bits = 0;
                    count = 0;
                }
            }
        }
        System.out.println(checksum);
    }
}
