// options: -Xmx8m
// stress: no
// expect-error: JVMST109
import java.lang.reflect.Array;

public class MultiArrays {
    static String shape(Object array) {
        if (array == null) return "null";
        String own = array.getClass().getName() + "*" + Array.getLength(array);
        boolean hasRows = array instanceof Object[] && Array.getLength(array) > 0;
        return hasRows ? own + " " + shape(Array.get(array, Array.getLength(array) - 1)) : own;
    }

    static void make(Class element, int[] counts) {
        try {
            Object array = Array.newInstance(element, counts);
            System.out.println(counts.length < 9 ? shape(array) : "depth " + (array.getClass().getName().length() - 1));
        } catch (OutOfMemoryError e) {
            System.out.println("out of memory");
        } catch (Throwable e) {
            System.out.println(e);
        }
    }

    public static void main(String[] args) {
        System.out.println(shape(new long[2][3][4])); // expect: [[[J*2 [[J*3 [J*4
        System.out.println(shape(new String[2][3][])); // expect: [[[Ljava.lang.String;*2 [[Ljava.lang.String;*3 null
        System.out.println(shape(new byte[0][5])); // expect: [[B*0

        make(int.class, new int[] {2, 3}); // expect: [[I*2 [I*3
        make(MultiArrays.class, new int[] {1, 2}); // expect: [[LMultiArrays;*1 [LMultiArrays;*2 null
        make(int[][].class, new int[253]); // expect: depth 255
        make(int[][].class, new int[254]); // expect: java.lang.IllegalArgumentException: too many dimensions
        make(int.class, new int[0]); // expect: java.lang.IllegalArgumentException: zero dimensions
        make(int.class, new int[] {0, -1}); // expect: java.lang.NegativeArraySizeException
        make(int.class, null); // expect: java.lang.NullPointerException
        make(MultiArrays.class, new int[250]); // expect: java.lang.InternalError: signature overflow
        make(long.class, new int[] {2, 1 << 24}); // expect: out of memory
    }
}
