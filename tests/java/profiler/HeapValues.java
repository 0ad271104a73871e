// Under the profiler agent HeapReader, which reads the fields of a small object graph back from heap dumps of levels
// 1 and 2 and from object dumps, value by value: the instance's own fields before its superclass's, every primitive
// width, arrays of longs, chars and objects, and the statics of the program's class.
// options: -XrunHeapReader
// stress: no
// expect: CLASS_LOAD HeapValues: | keptLHeapValues$Leaf; longs[J chars[C objects[Ljava/lang/Object; sdD siI
// expect: CLASS_LOAD HeapValues$Leaf: b z c s i f j d self text |
// expect: CLASS_LOAD HeapValues$Base: baseInt baseRef |
// expect: level 1 heap dump: leaf 1, longs 1, chars 1, objects 1, program class 1, read to its end 1
// expect: mismatches 0
// expect: level 2 heap dump: leaf 1, longs 1, chars 1, objects 1, program class 1, read to its end 1
// expect: mismatches 0
// expect: object dump: leaf 1, longs 0, chars 0, objects 0, program class 0, read to its end 1
// expect: object dump: leaf 0, longs 1, chars 0, objects 0, program class 0, read to its end 1
// expect: object dump: leaf 0, longs 0, chars 1, objects 0, program class 0, read to its end 1
// expect: object dump: leaf 0, longs 0, chars 0, objects 1, program class 0, read to its end 1
// expect: object dump: leaf 0, longs 0, chars 0, objects 0, program class 1, read to its end 1
// expect: mismatches 0
// expect: done
public class HeapValues {
    static class Base {
        int baseInt = 0x01020304;
        Object baseRef;
    }
    static class Leaf extends Base {
        byte b = -2;
        boolean z = true;
        char c = 'A';
        short s = -300;
        int i = 123456789;
        float f = 1.5f;
        long j = 0x0102030405060708L;
        double d = -2.5;
        Object self;
        String text = "leaf";
    }
    static Leaf kept;
    static long[] longs = { 1, -1, 0x1122334455667788L };
    static char[] chars = { 'h', 'i' };
    static Object[] objects;
    static double sd = 3.25;
    static int si = 77;

    public static void main(String[] args) {
        System.loadLibrary("HeapReader");
        kept = new Leaf();
        kept.self = kept;
        kept.baseRef = longs;
        objects = new Object[] { kept, null, chars };
        inspect(kept, longs, chars, objects);
        System.out.println("done");
    }

    static native void inspect(Object leaf, long[] longs, char[] chars, Object[] objects);
}
