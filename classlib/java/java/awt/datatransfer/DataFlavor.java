package java.awt.datatransfer;

import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.ObjectInput;
import java.io.ObjectOutput;
import java.io.Reader;
import java.io.StringReader;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * A format of data: a MIME type, the class of the objects that hold the data in it, and a name to show. Two flavors are
 * equal when their primary types, subtypes and classes are, and for text their character sets too.
 */
public class DataFlavor implements java.io.Externalizable, Cloneable {
    public static final String javaSerializedObjectMimeType = "application/x-java-serialized-object";
    public static final String javaJVMLocalObjectMimeType = "application/x-java-jvm-local-objectref";
    public static final String javaRemoteObjectMimeType = "application/x-java-remote-object";

    public static final DataFlavor stringFlavor = new DataFlavor(String.class, "Unicode String");
    /** @deprecated read text through getReaderForText */
    public static final DataFlavor plainTextFlavor = builtIn("text/plain; charset=unicode; class=java.io.InputStream", "Plain Text");
    public static final DataFlavor javaFileListFlavor = builtIn("application/x-java-file-list;class=java.util.List", null);
    public static final DataFlavor imageFlavor = builtIn("image/x-java-image; class=java.awt.Image", "Image");

    private String primaryType;
    private String subType;
    private Map parameters = new LinkedHashMap();
    private Class representationClass;
    private String humanPresentableName;

    private static DataFlavor builtIn(String mimeType, String name) {
        try {
            return new DataFlavor(mimeType, name, DataFlavor.class.getClassLoader());
        } catch (ClassNotFoundException e) {
            throw new InternalError(e.toString());
        }
    }

    /** For reading a flavor back through readExternal. */
    public DataFlavor() {}

    public DataFlavor(Class representationClass, String humanPresentableName) {
        this.primaryType = "application";
        this.subType = "x-java-serialized-object";
        this.representationClass = representationClass;
        parameters.put("class", representationClass.getName());
        this.humanPresentableName = humanPresentableName != null ? humanPresentableName
                                                                 : javaSerializedObjectMimeType + "; class=" + representationClass.getName();
    }

    public DataFlavor(String mimeType, String humanPresentableName) {
        try {
            initialize(mimeType, humanPresentableName, getClass().getClassLoader());
        } catch (ClassNotFoundException e) {
            throw new IllegalArgumentException("can't find specified class: " + e.getMessage());
        }
    }

    public DataFlavor(String mimeType, String humanPresentableName, ClassLoader classLoader) throws ClassNotFoundException {
        initialize(mimeType, humanPresentableName, classLoader);
    }

    public DataFlavor(String mimeType) throws ClassNotFoundException {
        if (mimeType == null) throw new NullPointerException("mimeType");
        initialize(mimeType, null, getClass().getClassLoader());
    }

    private void initialize(String mimeType, String name, ClassLoader loader) throws ClassNotFoundException {
        if (mimeType == null) throw new NullPointerException("mimeType");
        parse(mimeType);
        String className = (String) parameters.get("class");
        if (className == null) {
            className = javaSerializedObjectMimeType.equals(primaryType + '/' + subType) ? null : "java.io.InputStream";
            if (className == null) throw new IllegalArgumentException("no representation class specified for:" + mimeType);
            parameters.put("class", className);
        }
        representationClass = Class.forName(className, true, loader == null ? ClassLoader.getSystemClassLoader() : loader);
        humanPresentableName = name != null ? name : mimeType;
    }

    private void parse(String mimeType) {
        int semicolon = mimeType.indexOf(';');
        String type = (semicolon < 0 ? mimeType : mimeType.substring(0, semicolon)).trim();
        int slash = type.indexOf('/');
        if (slash <= 0 || slash == type.length() - 1) throw new IllegalArgumentException("failed to parse:" + mimeType);
        primaryType = type.substring(0, slash).toLowerCase();
        subType = type.substring(slash + 1).toLowerCase();
        parameters = new LinkedHashMap();
        while (semicolon >= 0) {
            int next = mimeType.indexOf(';', semicolon + 1);
            String parameter = (next < 0 ? mimeType.substring(semicolon + 1) : mimeType.substring(semicolon + 1, next)).trim();
            semicolon = next;
            if (parameter.length() == 0) continue;
            int equals = parameter.indexOf('=');
            if (equals <= 0) throw new IllegalArgumentException("failed to parse:" + mimeType);
            String value = parameter.substring(equals + 1).trim();
            if (value.length() > 1 && value.startsWith("\"") && value.endsWith("\"")) value = value.substring(1, value.length() - 1);
            parameters.put(parameter.substring(0, equals).trim().toLowerCase(), value);
        }
    }

    public String getMimeType() {
        StringBuffer type = new StringBuffer(primaryType).append('/').append(subType);
        for (Iterator entries = parameters.entrySet().iterator(); entries.hasNext();) {
            Map.Entry entry = (Map.Entry) entries.next();
            type.append("; ").append(entry.getKey()).append('=').append(entry.getValue());
        }
        return type.toString();
    }

    public Class getRepresentationClass() { return representationClass; }

    public String getHumanPresentableName() { return humanPresentableName; }

    public void setHumanPresentableName(String humanPresentableName) { this.humanPresentableName = humanPresentableName; }

    public String getPrimaryType() { return primaryType; }

    public String getSubType() { return subType; }

    public String getParameter(String paramName) {
        if (paramName.equals("humanPresentableName")) return humanPresentableName;
        return (String) parameters.get(paramName.toLowerCase());
    }

    public boolean isMimeTypeEqual(String mimeType) {
        try {
            DataFlavor other = new DataFlavor();
            other.parse(mimeType);
            return primaryType.equals(other.primaryType) && subType.equals(other.subType);
        } catch (IllegalArgumentException e) {
            return false;
        }
    }

    public final boolean isMimeTypeEqual(DataFlavor dataFlavor) { return isMimeTypeEqual(dataFlavor.getMimeType()); }

    public boolean isMimeTypeSerializedObject() { return isMimeTypeEqual(javaSerializedObjectMimeType); }

    public final Class getDefaultRepresentationClass() { return InputStream.class; }

    public final String getDefaultRepresentationClassAsString() { return "java.io.InputStream"; }

    public boolean isRepresentationClassInputStream() { return InputStream.class.isAssignableFrom(representationClass); }

    public boolean isRepresentationClassSerializable() { return java.io.Serializable.class.isAssignableFrom(representationClass); }

    public boolean isRepresentationClassRemote() { return java.rmi.Remote.class.isAssignableFrom(representationClass); }

    public boolean isFlavorSerializedObjectType() { return isRepresentationClassSerializable() && isMimeTypeSerializedObject(); }

    public boolean isFlavorRemoteObjectType() { return isRepresentationClassRemote() && isMimeTypeEqual(javaRemoteObjectMimeType); }

    public boolean isFlavorJavaFileListType() {
        return java.util.List.class.isAssignableFrom(representationClass) && isMimeTypeEqual(javaFileListFlavor);
    }

    public boolean equals(Object o) { return o instanceof DataFlavor && equals((DataFlavor) o); }

    public boolean equals(DataFlavor that) {
        if (that == null) return false;
        if (this == that) return true;
        if (representationClass == null ? that.representationClass != null : !representationClass.equals(that.representationClass)) {
            return false;
        }
        if (primaryType == null) return that.primaryType == null;
        if (!primaryType.equals(that.primaryType) || !subType.equals(that.subType)) return false;
        if (primaryType.equals("text")) {
            String charset = getParameter("charset"), otherCharset = that.getParameter("charset");
            return charset == null ? otherCharset == null : charset.equalsIgnoreCase(String.valueOf(otherCharset));
        }
        return true;
    }

    /** @deprecated compares the MIME types only */
    public boolean equals(String s) { return s != null && isMimeTypeEqual(s); }

    public int hashCode() {
        int hash = representationClass == null ? 0 : representationClass.hashCode();
        return primaryType == null ? hash : hash ^ primaryType.hashCode() ^ subType.hashCode();
    }

    public String toString() {
        return getClass().getName() + "[mimetype=" + (primaryType == null ? null : primaryType + '/' + subType)
            + ";representationclass=" + (representationClass == null ? null : representationClass.getName()) + "]";
    }

    public static final DataFlavor getTextPlainUnicodeFlavor() {
        return builtIn("text/plain;charset=unicode;class=java.io.InputStream", "Plain Text");
    }

    /** A reader of the text that a transferable holds in this flavor. */
    public Reader getReaderForText(Transferable transferable) throws UnsupportedFlavorException, IOException {
        Object data = transferable.getTransferData(this);
        if (data == null) throw new IllegalArgumentException("getTransferData() returned null");
        if (data instanceof Reader) return (Reader) data;
        if (data instanceof String) return new StringReader((String) data);
        if (data instanceof InputStream) {
            String charset = getParameter("charset");
            if (charset == null || charset.equalsIgnoreCase("unicode")) charset = "UnicodeLittleUnmarked";
            return new InputStreamReader((InputStream) data, charset);
        }
        throw new UnsupportedFlavorException(this);
    }

    public void writeExternal(ObjectOutput os) throws IOException {
        os.writeObject(getMimeType());
        os.writeObject(humanPresentableName);
    }

    public void readExternal(ObjectInput is) throws IOException, ClassNotFoundException {
        String mimeType = (String) is.readObject();
        humanPresentableName = (String) is.readObject();
        if (mimeType != null) {
            parse(mimeType);
            String className = (String) parameters.get("class");
            if (className != null) representationClass = Class.forName(className);
        }
    }

    public Object clone() throws CloneNotSupportedException {
        DataFlavor copy = (DataFlavor) super.clone();
        copy.parameters = new LinkedHashMap(parameters);
        return copy;
    }
}
