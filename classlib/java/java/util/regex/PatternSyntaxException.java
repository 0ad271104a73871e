package java.util.regex;

/** A pattern that cannot be compiled: what is wrong, and where. */
public class PatternSyntaxException extends IllegalArgumentException {
    private final String description;
    private final String pattern;
    private final int index;

    /** {@code index} is where in {@code pattern} the fault lies, or -1 if that is not known. */
    public PatternSyntaxException(String description, String pattern, int index) {
        this.description = description;
        this.pattern = pattern;
        this.index = index;
    }

    public String getDescription() { return description; }

    public int getIndex() { return index; }

    public String getPattern() { return pattern; }

    /** The description, the pattern on a line of its own, and beneath it a caret at the index. */
    public String getMessage() {
        String lineBreak = System.getProperty("line.separator");
        StringBuffer message = new StringBuffer(description);
        if (index >= 0) message.append(" near index ").append(index);
        message.append(lineBreak).append(pattern);
        if (index >= 0) {
            message.append(lineBreak);
            for (int i = 0; i < index; i++) message.append(' ');
            message.append('^');
        }
        return message.toString();
    }
}
