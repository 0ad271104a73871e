package java.security;

import java.net.URL;
import java.security.cert.Certificate;
import java.util.Arrays;

/** Where code came from, and who signed it. */
public class CodeSource {
    private final URL location;
    private final Certificate[] certificates;

    public CodeSource(URL location, Certificate[] certificates) {
        this.location = location;
        this.certificates = certificates == null ? null : (Certificate[]) certificates.clone();
    }

    public final URL getLocation() { return location; }

    public final Certificate[] getCertificates() {
        return certificates == null ? null : (Certificate[]) certificates.clone();
    }

    public boolean equals(Object object) {
        if (!(object instanceof CodeSource)) return false;
        CodeSource other = (CodeSource) object;
        return (location == null ? other.location == null : location.equals(other.location))
            && Arrays.equals(certificates, other.certificates);
    }

    public int hashCode() { return location == null ? 0 : location.hashCode(); }

    public String toString() {
        return "(" + location + ' ' + (certificates == null ? "<no certificates>" : "" + Arrays.asList(certificates))
            + ')';
    }
}
