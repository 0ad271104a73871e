package java.beans;

/** One parameter of a method of a bean; it holds only the names and flags that every description has. */
public class ParameterDescriptor extends FeatureDescriptor {
    public ParameterDescriptor() {}
}
