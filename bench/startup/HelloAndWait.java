/** Hello, which then stays alive until its input ends, so that its memory can be looked at. */
public class HelloAndWait {
    public static void main(String[] args) throws java.io.IOException {
        Hello.main(args);
        System.in.read();
    }
}
