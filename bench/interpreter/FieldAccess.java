/** A list of particles that bounce between walls. */
public class FieldAccess {
    static class Particle {
        int x, y, dx, dy;
        double heat;
        Particle next;
    }

    static int bounces;

    static void advance(Particle first) {
        for (Particle p = first; p != null; p = p.next) {
            p.x += p.dx;
            p.y += p.dy;
            if (p.x < 0 || p.x > 1000) {
                p.dx = -p.dx;
                bounces++;
            }
            if (p.y < 0 || p.y > 1000) {
                p.dy = -p.dy;
                bounces++;
            }
            p.heat += 0.25;
        }
    }

    public static void main(String[] args) {
        Particle first = null;
        for (int i = 1; i <= 100; i++) {
            Particle p = new Particle();
            p.x = i * 7;
            p.y = i * 3;
            p.dx = i % 13 + 1;
            p.dy = i % 7 + 1;
            p.next = first;
            first = p;
        }
        for (int step = 0; step < 100000; step++) advance(first);
        System.out.println(bounces + first.x + first.y + (int) first.heat);
    }
}
