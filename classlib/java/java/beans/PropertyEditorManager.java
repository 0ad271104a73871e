package java.beans;

import java.util.Hashtable;

/**
 * Finds the editor of a type: one registered for it, else the class named for the type with "Editor" after it, in the
 * type's package or in one of the search path's, else the built-in editor of a primitive type or of String.
 */
public class PropertyEditorManager {
    private static final Hashtable registered = new Hashtable();
    private static String[] searchPath = {};

    public PropertyEditorManager() {}

    /** A null editor class takes the registration back. */
    public static void registerEditor(Class targetType, Class editorClass) {
        if (editorClass == null) {
            registered.remove(targetType);
        } else {
            registered.put(targetType, editorClass);
        }
    }

    public static PropertyEditor findEditor(Class targetType) {
        Class editorClass = (Class) registered.get(targetType);
        if (editorClass != null) {
            try {
                return (PropertyEditor) editorClass.newInstance();
            } catch (Exception unusable) {
                // Looked for below, as if none were registered.
            }
        }
        PropertyEditor found = (PropertyEditor) Introspector.find(targetType, "Editor", getEditorSearchPath(),
                                                                  PropertyEditor.class);
        return found != null ? found : BuiltInEditor.of(targetType);
    }

    public static synchronized String[] getEditorSearchPath() { return (String[]) searchPath.clone(); }

    public static synchronized void setEditorSearchPath(String[] path) {
        searchPath = path == null ? new String[0] : (String[]) path.clone();
    }

    /** The editor of one primitive type or of String: the value is the boxed one, and text is read as Java reads it. */
    private static final class BuiltInEditor extends PropertyEditorSupport {
        private final Class type;

        private BuiltInEditor(Class type) { this.type = type; }

        static PropertyEditor of(Class type) {
            return type.isPrimitive() && type != Void.TYPE && type != Character.TYPE || type == String.class
                ? new BuiltInEditor(type)
                : null;
        }

        public String getJavaInitializationString() {
            Object value = getValue();
            if (value == null) return "null";
            if (type == String.class) return quoted((String) value);
            String suffix = type == Long.TYPE ? "L" : type == Float.TYPE ? "F" : "";
            String cast = type == Byte.TYPE ? "((byte)" : type == Short.TYPE ? "((short)" : "";
            return cast + value + suffix + (cast.length() > 0 ? ")" : "");
        }

        public String getAsText() {
            Object value = getValue();
            if (type == Boolean.TYPE && value instanceof Boolean) {
                return ((Boolean) value).booleanValue() ? "True" : "False";
            }
            return value == null ? null : value.toString();
        }

        public String[] getTags() { return type == Boolean.TYPE ? new String[] {"True", "False"} : null; }

        /** Integers may be written in hexadecimal or octal as in source; a text that is no such value is refused. */
        public void setAsText(String text) throws IllegalArgumentException {
            if (type == String.class) {
                setValue(text);
            } else if (type == Boolean.TYPE) {
                if (text.equalsIgnoreCase("true")) {
                    setValue(Boolean.TRUE);
                } else if (text.equalsIgnoreCase("false")) {
                    setValue(Boolean.FALSE);
                } else {
                    throw new IllegalArgumentException(text);
                }
            } else if (type == Byte.TYPE) {
                setValue(Byte.decode(text));
            } else if (type == Short.TYPE) {
                setValue(Short.decode(text));
            } else if (type == Integer.TYPE) {
                setValue(Integer.decode(text));
            } else if (type == Long.TYPE) {
                setValue(Long.decode(text));
            } else if (type == Float.TYPE) {
                setValue(Float.valueOf(text));
            } else {
                setValue(Double.valueOf(text));
            }
        }

        private static String quoted(String text) {
            StringBuffer quoted = new StringBuffer("\"");
            for (int i = 0; i < text.length(); i++) {
                char c = text.charAt(i);
                if (c == '"' || c == '\\') {
                    quoted.append('\\').append(c);
                } else if (c == '\n') {
                    quoted.append("\\n");
                } else if (c < ' ' || c > '~') {
                    String hex = Integer.toHexString(c);
                    quoted.append("\\u").append("0000".substring(hex.length())).append(hex);
                } else {
                    quoted.append(c);
                }
            }
            return quoted.append('"').toString();
        }
    }
}
