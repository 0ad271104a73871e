package org.xml.sax;

/** The attributes of an element as the first version of the interface gave them: by qualified name only. */
public interface AttributeList {
    int getLength();

    String getName(int index);

    String getType(int index);

    String getValue(int index);

    String getType(String name);

    String getValue(String name);
}
