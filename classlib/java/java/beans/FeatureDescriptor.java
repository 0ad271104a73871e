package java.beans;

import java.util.Enumeration;
import java.util.Hashtable;

/** What every part of a bean's description has: names, flags, and values stored by name. */
public class FeatureDescriptor {
    private String name;
    private String displayName;
    private String shortDescription;
    private boolean expert;
    private boolean hidden;
    private boolean preferred;
    private Hashtable values;

    public FeatureDescriptor() {}

    public String getName() { return name; }

    public void setName(String name) { this.name = name; }

    /** The name, unless another was set. */
    public String getDisplayName() { return displayName == null ? getName() : displayName; }

    public void setDisplayName(String displayName) { this.displayName = displayName; }

    /** The display name, unless a description was set. */
    public String getShortDescription() { return shortDescription == null ? getDisplayName() : shortDescription; }

    public void setShortDescription(String text) { shortDescription = text; }

    public boolean isExpert() { return expert; }

    public void setExpert(boolean expert) { this.expert = expert; }

    public boolean isHidden() { return hidden; }

    public void setHidden(boolean hidden) { this.hidden = hidden; }

    public boolean isPreferred() { return preferred; }

    public void setPreferred(boolean preferred) { this.preferred = preferred; }

    public void setValue(String attributeName, Object value) {
        if (values == null) values = new Hashtable();
        values.put(attributeName, value);
    }

    public Object getValue(String attributeName) { return values == null ? null : values.get(attributeName); }

    public Enumeration attributeNames() { return (values == null ? new Hashtable() : values).keys(); }

    /** Takes over what the other has set, for a description merged from two. */
    void copyFrom(FeatureDescriptor other) {
        if (other.name != null) name = other.name;
        if (other.displayName != null) displayName = other.displayName;
        if (other.shortDescription != null) shortDescription = other.shortDescription;
        expert |= other.expert;
        hidden |= other.hidden;
        preferred |= other.preferred;
        if (other.values != null) {
            for (Enumeration keys = other.values.keys(); keys.hasMoreElements();) {
                String key = (String) keys.nextElement();
                setValue(key, other.values.get(key));
            }
        }
    }
}
