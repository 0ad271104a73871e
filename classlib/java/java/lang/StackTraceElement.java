package java.lang;

import java.io.Serializable;

/** One frame of a stack trace. The machine fills the fields by position, and may leave any of the strings null. */
public final class StackTraceElement implements Serializable {
    private static final long serialVersionUID = 6992337162326171013L;

    private static final int NATIVE_LINE = -2;
    private static final int COMPILED_CODE = -3;

    private String declaringClass;
    private String methodName;
    private String fileName;
    private int lineNumber;

    private StackTraceElement() {}

    public String getClassName() { return declaringClass; }

    public String getMethodName() { return methodName; }

    public String getFileName() { return fileName; }

    public int getLineNumber() { return lineNumber; }

    public boolean isNativeMethod() { return lineNumber == NATIVE_LINE; }

    public String toString() {
        // For a frame whose method may be gone by now, the machine supplies a finished line in place of a name.
        if (declaringClass == null || methodName == null) {
            String line = declaringClass != null ? declaringClass : methodName;
            if (line == null) return "(Unknown Source)";
            return line.startsWith("\tat ") ? line.substring("\tat ".length()) : line;
        }
        return declaringClass + '.' + methodName + '(' + position() + ')';
    }

    private String position() {
        if (isNativeMethod()) return "Native Method";
        if (fileName == null) return "Unknown Source";
        if (lineNumber == COMPILED_CODE) return fileName + "(Compiled Code)";
        return lineNumber < 0 ? fileName : fileName + ':' + lineNumber;
    }

    public boolean equals(Object object) {
        if (!(object instanceof StackTraceElement)) return false;
        StackTraceElement other = (StackTraceElement) object;
        return lineNumber == other.lineNumber && same(declaringClass, other.declaringClass)
            && same(methodName, other.methodName) && same(fileName, other.fileName);
    }

    public int hashCode() { return toString().hashCode(); }

    private static boolean same(String a, String b) { return a == null ? b == null : a.equals(b); }
}
