/** The planets moved in small steps, with every coordinate, velocity and mass read and written through accessors. */
public class NBodyAccessors {
    static final double PI = 3.141592653589793;
    static final double SOLAR_MASS = 4 * PI * PI;
    static final double DAYS_PER_YEAR = 365.24;

    static class Body {
        private double x, y, z, vx, vy, vz;
        private final double mass;

        Body(double x, double y, double z, double vx, double vy, double vz, double mass) {
            setX(x);
            setY(y);
            setZ(z);
            setVX(vx * DAYS_PER_YEAR);
            setVY(vy * DAYS_PER_YEAR);
            setVZ(vz * DAYS_PER_YEAR);
            this.mass = mass * SOLAR_MASS;
        }

        public double getX() { return x; }
        public double getY() { return y; }
        public double getZ() { return z; }
        public double getVX() { return vx; }
        public double getVY() { return vy; }
        public double getVZ() { return vz; }
        public double getMass() { return mass; }
        public void setX(double value) { x = value; }
        public void setY(double value) { y = value; }
        public void setZ(double value) { z = value; }
        public void setVX(double value) { vx = value; }
        public void setVY(double value) { vy = value; }
        public void setVZ(double value) { vz = value; }
    }

    static class NBodySystem {
        private final Body[] bodies;

        NBodySystem() {
            bodies = new Body[] {
                new Body(0, 0, 0, 0, 0, 0, 1),
                new Body(4.84143144246472090e+00, -1.16032004402742839e+00, -1.03622044471123109e-01,
                         1.66007664274403694e-03, 7.69901118419740425e-03, -6.90460016972063023e-05,
                         9.54791938424326609e-04),
                new Body(8.34336671824457987e+00, 4.12479856412430479e+00, -4.03523417114321381e-01,
                         -2.76742510726862411e-03, 4.99852801234917238e-03, 2.30417297573763929e-05,
                         2.85885980666130812e-04),
                new Body(1.28943695621391310e+01, -1.51111514016986312e+01, -2.23307578892655734e-01,
                         2.96460137564761618e-03, 2.37847173959480950e-03, -2.96589568540237556e-05,
                         4.36624404335156298e-05),
                new Body(1.53796971148509165e+01, -2.59193146099879641e+01, 1.79258772950371181e-01,
                         2.68067772490389322e-03, 1.62824170038242295e-03, -9.51592254519715870e-05,
                         5.15138902046611451e-05),
            };
            double px = 0, py = 0, pz = 0;
            for (int i = 0; i < getBodyCount(); i++) {
                Body body = getBody(i);
                px += body.getVX() * body.getMass();
                py += body.getVY() * body.getMass();
                pz += body.getVZ() * body.getMass();
            }
            Body sun = getBody(0);
            sun.setVX(-px / SOLAR_MASS);
            sun.setVY(-py / SOLAR_MASS);
            sun.setVZ(-pz / SOLAR_MASS);
        }

        public int getBodyCount() { return bodies.length; }
        public Body getBody(int index) { return bodies[index]; }

        public void advance(double dt) {
            for (int i = 0; i < getBodyCount(); i++) {
                Body a = getBody(i);
                for (int j = i + 1; j < getBodyCount(); j++) {
                    Body b = getBody(j);
                    double dx = a.getX() - b.getX();
                    double dy = a.getY() - b.getY();
                    double dz = a.getZ() - b.getZ();
                    double distanceSquared = dx * dx + dy * dy + dz * dz;
                    double magnitude = dt / (distanceSquared * Math.sqrt(distanceSquared));
                    a.setVX(a.getVX() - dx * b.getMass() * magnitude);
                    a.setVY(a.getVY() - dy * b.getMass() * magnitude);
                    a.setVZ(a.getVZ() - dz * b.getMass() * magnitude);
                    b.setVX(b.getVX() + dx * a.getMass() * magnitude);
                    b.setVY(b.getVY() + dy * a.getMass() * magnitude);
                    b.setVZ(b.getVZ() + dz * a.getMass() * magnitude);
                }
            }
            for (int i = 0; i < getBodyCount(); i++) {
                Body body = getBody(i);
                body.setX(body.getX() + dt * body.getVX());
                body.setY(body.getY() + dt * body.getVY());
                body.setZ(body.getZ() + dt * body.getVZ());
            }
        }

        public double energy() {
            double e = 0;
            for (int i = 0; i < getBodyCount(); i++) {
                Body a = getBody(i);
                e += 0.5 * a.getMass() * (a.getVX() * a.getVX() + a.getVY() * a.getVY() + a.getVZ() * a.getVZ());
                for (int j = i + 1; j < getBodyCount(); j++) {
                    Body b = getBody(j);
                    double dx = a.getX() - b.getX();
                    double dy = a.getY() - b.getY();
                    double dz = a.getZ() - b.getZ();
                    e -= a.getMass() * b.getMass() / Math.sqrt(dx * dx + dy * dy + dz * dz);
                }
            }
            return e;
        }
    }

    public static void main(String[] args) {
        NBodySystem system = new NBodySystem();
        System.out.println(Math.round(system.energy() * 1e9));
        for (int step = 0; step < 300000; step++) system.advance(0.01);
        System.out.println(Math.round(system.energy() * 1e9));
    }
}
