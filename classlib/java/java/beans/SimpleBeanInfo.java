package java.beans;

import java.awt.Image;

/** A description that says nothing, for a bean's own description to extend. */
public class SimpleBeanInfo implements BeanInfo {
    public BeanDescriptor getBeanDescriptor() { return null; }

    public PropertyDescriptor[] getPropertyDescriptors() { return null; }

    public int getDefaultPropertyIndex() { return -1; }

    public EventSetDescriptor[] getEventSetDescriptors() { return null; }

    public int getDefaultEventIndex() { return -1; }

    public MethodDescriptor[] getMethodDescriptors() { return null; }

    public BeanInfo[] getAdditionalBeanInfo() { return null; }

    public Image getIcon(int iconKind) { return null; }

    /** Without graphics there is no image to load. */
    public Image loadImage(String resourceName) { return null; }
}
