public class Greeter {
    static {
        System.loadLibrary("greeter");
    }

    static native String greet(String name);

    public static void main(String[] args) {
        System.out.println(greet(args.length > 0 ? args[0] : "world"));
    }
}
