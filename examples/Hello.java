/** The smallest program. Run it with: scripts/run examples/Hello.java [name] */
public class Hello {
    public static void main(String[] args) {
        System.out.println("Hello, " + (args.length > 0 ? args[0] : "world") + "!");
    }
}
