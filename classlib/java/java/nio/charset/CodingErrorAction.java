package java.nio.charset;

/** What a coder does with malformed input or a character it cannot map: drop it, replace it, or report it. */
public class CodingErrorAction {
    public static final CodingErrorAction IGNORE = new CodingErrorAction("IGNORE");
    public static final CodingErrorAction REPLACE = new CodingErrorAction("REPLACE");
    public static final CodingErrorAction REPORT = new CodingErrorAction("REPORT");

    private final String name;

    private CodingErrorAction(String name) { this.name = name; }

    public String toString() { return name; }
}
