// Handing the system properties to Java. The machine's own come first, so that an option overrides them, and of two
// options with one name the later wins.
#include "core/environment.h"
#include "core/export_support.h"
#include "creation.h"

using namespace ci;

namespace {

using Conversion = Object* (*)(ExecEnv* ee, const char* text);

// Also the default of Property, which suits the keys and fixed texts of the machine itself.
Object* fromLatin(ExecEnv* ee, const char* text) { return jvm.dc.dcCString2JavaString(ee, text, strlen(text)); }

Object* fromUtf8(ExecEnv* ee, const char* text) { return jvm.dc.dcUTF2JavaString(ee, text, true); }

Object* fromPlatform(ExecEnv* ee, const char* text) {
    return jvm.dc.dcPlatformString2JavaString(ee, text, strlen(text));
}

// Decodes the Unicode escapes of a string. A backslash that starts none stays.
Object* ciUnescapeProperty(ExecEnv* ee, Object* string) {
    // The work is done on a UTF copy in host memory, which the HostPtr releases on every return.
    HostPtr<char> text(jvm.dc.dcJavaString2UTF(ee, string, nullptr, 0));
    if (!text) return raiseOutOfMemory(ee, nullptr);
    // No character needs as many bytes as its escape, so the result can overwrite the text.
    char* end = text.get();
    for (std::string_view rest = text.get(); !rest.empty();) {
        // Zero is a valid code, so only a negative answer means that no escape starts here.
        if (int code = decodeUnicodeEscape(rest); code >= 0) {
            uint16_t character = code;
            end += strlen(jvm.dc.dcUnicode2UTF(ee, &character, 1, end, kUnicodeEscapeLength));
            rest.remove_prefix(kUnicodeEscapeLength);
        } else {
            *end++ = rest.front();
            rest.remove_prefix(1);
        }
    }
    *end = 0;
    return fromUtf8(ee, text.get());
}

// Conversion comes before unescaping, because in some platform encodings a backslash byte can be
// the second half of a character. The search of the raw text only saves work: such a byte costs
// one needless pass, in which the converted string holds no real backslash.
Object* fromEscaped(ExecEnv* ee, const char* text) {
    Object* string = fromPlatform(ee, text);
    return string && strchr(text, '\\') ? ciUnescapeProperty(ee, string) : string;
}

// The encoding applies to keys and values of options alike; the machine's own properties do not
// depend on it.
Conversion conversionOfOptions() {
    switch (vmOptions.argEncoding) {
        case ArgEncoding::Escape: return fromEscaped;
        case ArgEncoding::Latin: return fromLatin;
        case ArgEncoding::Utf8: return fromUtf8;
        default: return fromPlatform;
    }
}

// `convertValue` stands before `convertKey`, so that an entry with three initializers changes the
// value's conversion and keeps a Latin key.
struct Property {
    const char* key;
    const char* value;
    Conversion convertValue = fromLatin;
    Conversion convertKey = fromLatin;
};

// Does nothing once an exception is pending, because the call would discard it.
void put(ExecEnv* ee, Object* properties, const Property& property) {
    // A null from either conversion skips the call. If that conversion also left an exception
    // pending, this test turns every later put into a no-op, so the first failure is the one Java
    // sees.
    Object* key = ee->exceptionPending ? nullptr : property.convertKey(ee, property.key);
    Object* value = key ? property.convertValue(ee, property.value) : nullptr;
    if (value) jvm.xe.xeRunJavaMethod(ee, properties, nullptr, nullptr, jvm.cl.methods.hashtablePut, true, key, value);
}

void putOwnProperties(ExecEnv* ee, Object* properties) {
    const SystemInfo& system = *ciGetSystemInfo();
    // The environment variable replaces the built-in compiler name, and an option for
    // `java.compiler` replaces both, being put later.
    const char* compiler = ciEnvironmentValue(EnvironmentVariable::JavaCompiler);
    // The table is built anew on each call, because several entries are read from the running
    // machine.
    const Property own[] = {
        {"java.vm.specification.version", "1.0"},
        {"java.vm.specification.name", "Java Virtual Machine Specification"},
        {"java.vm.specification.vendor", "Kyx Corporation"},
        {"java.vm.version", "1.4.2"},
        {"java.vm.name", "Heirloom VM"},
        {"java.vm.vendor", "Kyx Corporation"},
        {"java.vm.info", jvm.versionText},
        {"java.fullversion", jvm.versionText},
        {"java.ext.dirs", system.extDirs, fromPlatform},
        {"java.endorsed.dirs", system.endorsedDirs, fromPlatform},
        {"sun.boot.library.path", system.binDir, fromPlatform},
        {"java.library.path", system.libraryPath, fromPlatform},
        {"java.home", system.javaHome, fromPlatform},
        {"java.class.path", "", fromPlatform},
        {"sun.boot.class.path", init_sysclasspath, fromPlatform},
        {"java.compiler", compiler ? compiler : "vorc", fromPlatform},
    };
    for (const Property& property : own) put(ee, properties, property);
}

void putOptionProperties(ExecEnv* ee, Object* properties) {
    Conversion convert = conversionOfOptions();
    const ciFacade& core = jvm.ci;
    // Entries are put in list order. With `-Da=1 -Da=2` listed in that order, the second put
    // replaces the first and `a` ends as 2.
    for (PropertyEntry* entry = core.ciGetFirstProperty(&jvm); entry; entry = core.ciGetNextProperty(&jvm, entry)) {
        put(ee, properties, {core.ciGetPropertyKey(&jvm, entry), core.ciGetPropertyValue(&jvm, entry), convert, convert});
    }
}

}  // namespace

// Fills the caller's table in place and answers a new local reference to that same table. It does
// so even if a put failed, so the caller must look for a pending exception rather than for null.
jobject JVM_InitProperties(JNIEnv* env, jobject properties) {
    TRACE_FUNCTION(JVM_InitProperties, properties);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* table = requireObject(ee, properties);
    if (!table) return nullptr;
    // This must precede the options: the other way round, the built-in values would replace what
    // the user set.
    putOwnProperties(ee, table);
    putOptionProperties(ee, table);
    return traced(newLocalRef(ee, table));
}
