// options:
// options: -Xdebug

/** Each check that a handler makes raises the right exception at the right line, both before and after quickening. */
public class RaisedByHandlers {
    static int zero;
    static Object nothing;
    int field;

    static int line;

    /** Notes the caller's line. */
    static int here() {
        line = new Throwable().getStackTrace()[1].getLineNumber();
        return 0;
    }

    static void provoke(int which) {
        Object text = "text";
        Object[] numbers = new Integer[1];
        switch (which) {
            case 0: zero = here() + 1 / zero; break;
            case 1: zero = (int) (here() + 1L % zero); break;
            case 2: zero = new int[5][here() - 1 + zero].length; break;
            case 3: zero = (new int[5])[here() - 1]; break;
            case 4: numbers[here()] = text; break;
            case 5: zero = here() + ((RaisedByHandlers) nothing).field; break;
            case 6: zero = here() + nothing.hashCode(); break;
            case 7: zero = here() + ((Integer) text).intValue(); break;
            case 8: zero = here() + ((String) (Object) numbers).length(); break;
            case 9: zero = new long[here() - 1].length; break;
            case 10: zero = new Object[here() + Integer.MAX_VALUE].length; break;
        }
    }

    static String outcome(int which) {
        try {
            provoke(which);
            return "nothing";
        } catch (Throwable thrown) {
            StackTraceElement top = thrown.getStackTrace()[0];
            boolean placed = top.getMethodName().equals("provoke") && top.getLineNumber() == line;
            String message = thrown.getMessage() == null ? "" : " '" + thrown.getMessage() + "'";
            return thrown.getClass().getName() + message + (placed ? "" : " misplaced at " + top);
        }
    }

    public static void main(String[] args) {
        for (int which = 0; which <= 10; which++) {
            String first = outcome(which);
            String second = outcome(which);
            System.out.println(first.equals(second) ? first : first + " and then " + second);
        }
        // expect: java.lang.ArithmeticException '/ by zero'
        // expect: java.lang.ArithmeticException '/ by zero'
        // expect: java.lang.NegativeArraySizeException
        // expect: java.lang.ArrayIndexOutOfBoundsException '-1'
        // expect: java.lang.ArrayStoreException
        // expect: java.lang.NullPointerException
        // expect: java.lang.NullPointerException
        // expect: java.lang.ClassCastException 'java.lang.String'
        // expect: java.lang.ClassCastException 'java.lang.Object'
        // expect: java.lang.NegativeArraySizeException ''
        // expect: java.lang.OutOfMemoryError ''
        // expect-error: JVMST100
    }
}
