package javax.security.auth.callback;

/** Asks for a name. */
public class NameCallback implements Callback, java.io.Serializable {
    private final String prompt;
    private final String defaultName;
    private String inputName;

    public NameCallback(String prompt) { this(prompt, null, false); }

    public NameCallback(String prompt, String defaultName) { this(prompt, defaultName, true); }

    private NameCallback(String prompt, String defaultName, boolean hasDefault) {
        if (prompt == null || prompt.length() == 0 || (hasDefault && (defaultName == null || defaultName.length() == 0))) {
            throw new IllegalArgumentException();
        }
        this.prompt = prompt;
        this.defaultName = defaultName;
    }

    public String getPrompt() { return prompt; }

    public String getDefaultName() { return defaultName; }

    public void setName(String name) { inputName = name; }

    public String getName() { return inputName; }
}
