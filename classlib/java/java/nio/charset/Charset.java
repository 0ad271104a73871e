package java.nio.charset;

import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.util.Collections;
import java.util.HashSet;
import java.util.Iterator;
import java.util.Locale;
import java.util.Set;
import java.util.SortedMap;
import java.util.TreeMap;

/**
 * A named mapping between characters and bytes, with its aliases, its decoders and its encoders. The library's own
 * are UTF-8, ISO-8859-1, US-ASCII, windows-1252 and the three forms of UTF-16; a provider named in
 * META-INF/services/java.nio.charset.spi.CharsetProvider may add more.
 */
public abstract class Charset implements Comparable {
    private static final Charset[] STANDARD = {
        new Utf8(), SingleByte.latin1(), SingleByte.ascii(), SingleByte.windows1252(),
        new Utf16(Utf16.DETECTED), new Utf16(Utf16.BIG_ENDIAN), new Utf16(Utf16.LITTLE_ENDIAN)};

    private final String name;
    private final Set aliases;

    protected Charset(String canonicalName, String[] aliases) {
        checkName(canonicalName);
        Set names = new HashSet();
        for (int i = 0; aliases != null && i < aliases.length; i++) {
            checkName(aliases[i]);
            names.add(aliases[i]);
        }
        this.name = canonicalName;
        this.aliases = Collections.unmodifiableSet(names);
    }

    /** Letters, digits and "-+:_." only, beginning with a letter or a digit. */
    private static void checkName(String name) {
        if (name.length() == 0) throw new IllegalCharsetNameException(name);
        for (int i = 0; i < name.length(); i++) {
            char c = name.charAt(i);
            boolean letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
            if (letterOrDigit || (i > 0 && "-+:_.".indexOf(c) >= 0)) continue;
            throw new IllegalCharsetNameException(name);
        }
    }

    public static boolean isSupported(String charsetName) { return lookup(charsetName) != null; }

    public static Charset forName(String charsetName) {
        Charset found = lookup(charsetName);
        if (found == null) throw new UnsupportedCharsetException(charsetName);
        return found;
    }

    private static Charset lookup(String charsetName) {
        if (charsetName == null) throw new IllegalArgumentException("Null charset name");
        checkName(charsetName);
        for (int i = 0; i < STANDARD.length; i++) {
            if (STANDARD[i].isNamed(charsetName)) return STANDARD[i];
        }
        java.nio.charset.spi.CharsetProvider provider = provider();
        return provider == null ? null : provider.charsetForName(charsetName);
    }

    private static java.nio.charset.spi.CharsetProvider provider() {
        String className = sun.misc.ServiceProviders.named("java.nio.charset.spi.CharsetProvider");
        if (className == null) return null;
        try {
            return (java.nio.charset.spi.CharsetProvider) sun.misc.ServiceProviders.instance(className);
        } catch (Exception e) {
            return null;
        }
    }

    private boolean isNamed(String charsetName) {
        if (name.equalsIgnoreCase(charsetName)) return true;
        for (Iterator names = aliases.iterator(); names.hasNext();) {
            if (((String) names.next()).equalsIgnoreCase(charsetName)) return true;
        }
        return false;
    }

    public static SortedMap availableCharsets() {
        TreeMap map = new TreeMap(String.CASE_INSENSITIVE_ORDER);
        java.nio.charset.spi.CharsetProvider provider = provider();
        if (provider != null) {
            for (Iterator charsets = provider.charsets(); charsets.hasNext();) {
                Charset charset = (Charset) charsets.next();
                map.put(charset.name(), charset);
            }
        }
        for (int i = 0; i < STANDARD.length; i++) map.put(STANDARD[i].name(), STANDARD[i]);
        return Collections.unmodifiableSortedMap(map);
    }

    public final String name() { return name; }

    public final Set aliases() { return aliases; }

    public String displayName() { return name; }

    public final boolean isRegistered() { return !name.startsWith("X-") && !name.startsWith("x-"); }

    public String displayName(Locale locale) { return name; }

    public abstract boolean contains(Charset cs);

    public abstract CharsetDecoder newDecoder();

    public abstract CharsetEncoder newEncoder();

    public boolean canEncode() { return true; }

    /** Malformed input and unmappable characters are replaced. */
    public final CharBuffer decode(ByteBuffer bb) {
        try {
            return newDecoder().onMalformedInput(CodingErrorAction.REPLACE)
                .onUnmappableCharacter(CodingErrorAction.REPLACE).decode(bb);
        } catch (CharacterCodingException e) {
            throw new Error(e.toString());
        }
    }

    public final ByteBuffer encode(CharBuffer cb) {
        try {
            return newEncoder().onMalformedInput(CodingErrorAction.REPLACE)
                .onUnmappableCharacter(CodingErrorAction.REPLACE).encode(cb);
        } catch (CharacterCodingException e) {
            throw new Error(e.toString());
        }
    }

    public final ByteBuffer encode(String str) { return encode(CharBuffer.wrap(str)); }

    public final int compareTo(Object ob) { return name().compareToIgnoreCase(((Charset) ob).name()); }

    public final boolean equals(Object ob) { return ob instanceof Charset && name.equals(((Charset) ob).name()); }

    public final int hashCode() { return name.hashCode(); }

    public final String toString() { return name; }
}
