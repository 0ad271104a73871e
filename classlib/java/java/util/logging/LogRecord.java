package java.util.logging;

/**
 * A message on its way to the handlers: its level, text and parameters, the logger and bundle, the time, the thread,
 * an exception, and the class and method that logged it, which are found on the stack when first asked for.
 */
public class LogRecord implements java.io.Serializable {
    private static final long serialVersionUID = 5372048053134512534L;
    private static long globalSequenceNumber;
    private static int nextThreadId = 10;
    private static final ThreadLocal threadIds = new ThreadLocal();

    private Level level;
    private long sequenceNumber;
    private String sourceClassName;
    private String sourceMethodName;
    private String message;
    private int threadID;
    private long millis;
    private Throwable thrown;
    private String loggerName;
    private String resourceBundleName;
    private transient boolean needToInferCaller = true;
    private transient Object[] parameters;
    private transient java.util.ResourceBundle resourceBundle;

    public LogRecord(Level level, String msg) {
        if (level == null) throw new NullPointerException();
        this.level = level;
        message = msg;
        synchronized (LogRecord.class) {
            sequenceNumber = globalSequenceNumber++;
            Integer id = (Integer) threadIds.get();
            if (id == null) {
                id = new Integer(nextThreadId++);
                threadIds.set(id);
            }
            threadID = id.intValue();
        }
        millis = System.currentTimeMillis();
    }

    public String getLoggerName() { return loggerName; }

    public void setLoggerName(String name) { loggerName = name; }

    public java.util.ResourceBundle getResourceBundle() { return resourceBundle; }

    public void setResourceBundle(java.util.ResourceBundle bundle) { resourceBundle = bundle; }

    public String getResourceBundleName() { return resourceBundleName; }

    public void setResourceBundleName(String name) { resourceBundleName = name; }

    public Level getLevel() { return level; }

    public void setLevel(Level level) {
        if (level == null) throw new NullPointerException();
        this.level = level;
    }

    public long getSequenceNumber() { return sequenceNumber; }

    public void setSequenceNumber(long seq) { sequenceNumber = seq; }

    public String getSourceClassName() {
        if (needToInferCaller) inferCaller();
        return sourceClassName;
    }

    public void setSourceClassName(String sourceClassName) {
        this.sourceClassName = sourceClassName;
        needToInferCaller = false;
    }

    public String getSourceMethodName() {
        if (needToInferCaller) inferCaller();
        return sourceMethodName;
    }

    public void setSourceMethodName(String sourceMethodName) {
        this.sourceMethodName = sourceMethodName;
        needToInferCaller = false;
    }

    public String getMessage() { return message; }

    public void setMessage(String message) { this.message = message; }

    public Object[] getParameters() { return parameters; }

    public void setParameters(Object[] parameters) { this.parameters = parameters; }

    public int getThreadID() { return threadID; }

    public void setThreadID(int threadID) { this.threadID = threadID; }

    public long getMillis() { return millis; }

    public void setMillis(long millis) { this.millis = millis; }

    public Throwable getThrown() { return thrown; }

    public void setThrown(Throwable thrown) { this.thrown = thrown; }

    /** The caller is the first frame past those of the logger that follow the frames of the record's making. */
    private void inferCaller() {
        needToInferCaller = false;
        StackTraceElement[] stack = new Throwable().getStackTrace();
        int i = 0;
        while (i < stack.length && !stack[i].getClassName().equals("java.util.logging.Logger")) i++;
        while (i < stack.length && stack[i].getClassName().equals("java.util.logging.Logger")) i++;
        if (i < stack.length) {
            sourceClassName = stack[i].getClassName();
            sourceMethodName = stack[i].getMethodName();
        }
    }

    /** The parameters go as their texts, since their classes may not be serializable. */
    private void writeObject(java.io.ObjectOutputStream out) throws java.io.IOException {
        out.defaultWriteObject();
        out.writeByte(1);
        out.writeByte(0);
        if (parameters == null) {
            out.writeInt(-1);
            return;
        }
        out.writeInt(parameters.length);
        for (int i = 0; i < parameters.length; i++) out.writeObject(parameters[i] == null ? null : parameters[i].toString());
    }

    private void readObject(java.io.ObjectInputStream in) throws java.io.IOException, ClassNotFoundException {
        in.defaultReadObject();
        byte major = in.readByte();
        in.readByte();
        if (major != 1) throw new java.io.IOException("LogRecord: bad version: " + major);
        int count = in.readInt();
        if (count >= 0) {
            parameters = new Object[Math.min(count, 1024)];
            for (int i = 0; i < count; i++) {
                Object parameter = in.readObject();
                if (i < parameters.length) parameters[i] = parameter;
            }
        }
        needToInferCaller = false;
        if (resourceBundleName != null) {
            try {
                resourceBundle = java.util.ResourceBundle.getBundle(resourceBundleName);
            } catch (java.util.MissingResourceException e) {
            }
        }
    }
}
