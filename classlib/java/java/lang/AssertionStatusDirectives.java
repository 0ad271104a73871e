package java.lang;

/** The assertion options, newest first. The machine fills the fields by position; package names have slashes. */
final class AssertionStatusDirectives {
    String[] classes;
    boolean[] classEnabled;
    String[] packages;
    boolean[] packageEnabled;
    boolean deflt;

    static native AssertionStatusDirectives fromOptions();
}
