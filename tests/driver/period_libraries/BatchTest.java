import java.lang.reflect.Field;
import java.util.HashSet;
import java.util.Iterator;
import java.util.Set;
import java.util.Vector;
import junit.framework.Test;
import junit.framework.TestCase;
import junit.framework.TestResult;
import junit.framework.TestSuite;
import junit.textui.TestRunner;

/** Runs the test classes that it is given, one after another in one machine, as a build tool's batch of tests does,
 * and reports them together: each class by its own suite method where it has one. An argument "Class#test" leaves
 * that one test out, wherever the suites hold it. */
public class BatchTest {
    public static void main(String[] arguments) throws Exception {
        TestRunner runner = new TestRunner();
        TestSuite batch = new TestSuite("batch");
        Set omitted = new HashSet();
        for (int i = 0; i < arguments.length; i++) {
            if (arguments[i].indexOf('#') >= 0) {
                omitted.add(arguments[i]);
                continue;
            }
            Test test = runner.getTest(arguments[i]);
            if (test == null) System.exit(2);
            batch.addTest(test);
        }
        Field tests = TestSuite.class.getDeclaredField("fTests");
        tests.setAccessible(true);
        int left = omit(batch, omitted, tests);
        if (left != omitted.size()) {
            System.err.println("not every test to leave out was found: " + omitted);
            System.exit(2);
        }
        TestResult result = runner.doRun(batch);
        System.exit(result.wasSuccessful() ? 0 : 1);
    }

    /** Takes the omitted tests out of a tree of suites, and answers how many it took. */
    private static int omit(TestSuite suite, Set omitted, Field tests) throws IllegalAccessException {
        int taken = 0;
        for (Iterator each = ((Vector) tests.get(suite)).iterator(); each.hasNext();) {
            Test test = (Test) each.next();
            if (test instanceof TestSuite) {
                taken += omit((TestSuite) test, omitted, tests);
            } else if (test instanceof TestCase
                    && omitted.contains(test.getClass().getName() + "#" + ((TestCase) test).getName())) {
                each.remove();
                taken++;
            }
        }
        return taken;
    }
}
