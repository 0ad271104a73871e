// Finds a program's main method and calls it, with nothing but JNI.
#include "program.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Prints the machine's version, or finds a program's main method and calls it, through JNI alone.
// runProgram settles the class name, loads the class, looks up main, turns the words of the
// command line into a Java array and makes the call; a step runs only if the one before it gave a
// result. Failure travels upwards as null, an empty string or false. What the steps share is the
// thread's pending exception: a step either takes it and prints a message, or leaves it for the
// caller.
constexpr jint kPublicModifier = 0x1;
// With slashes, as FindClass wants it. The methods mainClassOf, canLoad and findDamage are looked
// up in it by name and signature, so a change on either side must be made on both.
constexpr char kLaunchSupport[] = "sun/misc/LaunchSupport";

// Not NewStringUTF: arguments are standard UTF-8, and need not even be that.
jstring newString(JNIEnv* env, std::string_view text) {
    // A null from one lookup skips the rest, because most JNI functions must not be called while
    // an exception is pending. A null in bytes therefore stands for a failure at any step so far.
    jclass type = env->FindClass("java/lang/String");
    jmethodID constructor = type ? env->GetMethodID(type, "<init>", "([BLjava/lang/String;)V") : nullptr;
    jstring encoding = constructor ? env->NewStringUTF("UTF-8") : nullptr;
    jbyteArray bytes = encoding ? env->NewByteArray(text.size()) : nullptr;
    if (!bytes) return nullptr;
    // The text goes over as raw bytes with an explicit length, and Java does the decoding.
    // NewStringUTF would expect modified UTF-8, in which a character beyond U+FFFF takes six bytes
    // and not the four of standard UTF-8.
    env->SetByteArrayRegion(bytes, 0, text.size(), reinterpret_cast<const jbyte*>(text.data()));
    return static_cast<jstring>(env->NewObject(type, constructor, bytes, encoding));
}

// A word of the command line. Windows gives them in its ANSI code page, in which each byte may be a character of its
// own that is not UTF-8's.
jstring newArgument(JNIEnv* env, std::string_view text) {
#ifdef _WIN32
    // The first call has no buffer and only answers how many UTF-16 units are needed; the second
    // fills exactly that many. No terminator is counted, since the lengths are explicit
    // throughout.
    int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::vector<wchar_t> characters(length);
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), characters.data(), length);
    return env->NewString(reinterpret_cast<const jchar*>(characters.data()), length);
#else
    return newString(env, text);
#endif
}

// Empty for null.
std::string toText(JNIEnv* env, jobject object) {
    auto string = static_cast<jstring>(object);
    // The characters are copied before they are released, so the result outlives the JNI buffer.
    // If the buffer cannot be had, the answer is empty as well.
    const char* chars = string ? env->GetStringUTFChars(string, nullptr) : nullptr;
    if (!chars) return {};
    std::string text = chars;
    env->ReleaseStringUTFChars(string, chars);
    return text;
}

// The class stays beside the method because the CallStatic functions want both. Testing the method
// is enough, since it is also null when the class was not found.
struct StaticMethod {
    jclass type;
    jmethodID method;  // null, with an exception pending, if it is not there
};

StaticMethod findStatic(JNIEnv* env, const char* className, const char* methodName, const char* signature) {
    jclass type = env->FindClass(className);
    return {type, type ? env->GetStaticMethodID(type, methodName, signature) : nullptr};
}

// Calls a static method from String to String.
std::string callWithText(JNIEnv* env, const char* className, const char* methodName, std::string_view argument) {
    auto [type, method] = findStatic(env, className, methodName, "(Ljava/lang/String;)Ljava/lang/String;");
    jstring text = method ? newString(env, argument) : nullptr;
    jobject result = text ? env->CallStaticObjectMethod(type, method, text) : nullptr;
    // Empty may mean an exception, which stays pending, or a null result. Callers that must tell
    // these apart look at the pending exception next.
    return env->ExceptionCheck() ? "" : toText(env, result);
}

// Takes the pending exception if it is of the given class, and answers the result of one of its methods. Any other
// exception stays pending.
std::optional<std::string> catchException(JNIEnv* env, const char* className, const char* describer) {
    jthrowable exception = env->ExceptionOccurred();
    if (!exception) return std::nullopt;
    // The lookups below must not run with an exception pending, so it is cleared first and thrown
    // again if it is of another class.
    env->ExceptionClear();
    jclass type = env->FindClass(className);
    if (!type) return std::nullopt;
    if (!env->IsInstanceOf(exception, type)) {
        env->Throw(exception);
        return std::nullopt;
    }
    jmethodID describe = env->GetMethodID(type, describer, "()Ljava/lang/String;");
    jobject description = describe ? env->CallObjectMethod(exception, describe) : nullptr;
    // An empty string still means that the exception was taken; only nullopt means that it was
    // not. Callers test the optional, not the text.
    return env->ExceptionCheck() ? "" : toText(env, description);
}

// Empty on failure.
std::string mainClassOf(JNIEnv* env, const std::string& archive) {
    std::string name = callWithText(env, kLaunchSupport, "mainClassOf", archive);
    // An empty name has three causes: an IOException, reported here; no exception at all, which
    // means that the manifest names no class; and any other exception, which stays pending without
    // a message.
    if (auto problem = catchException(env, "java/io/IOException", "getMessage")) {
        fprintf(stderr, "Error: cannot read archive: %s\n", problem->c_str());
    } else if (name.empty() && !env->ExceptionCheck()) {
        fprintf(stderr, "Error: no Main-Class attribute in the manifest of %s\n", archive.c_str());
    }
    return name;
}

// Asked while the class's own error is pending, which stays so.
bool canLoad(JNIEnv* env, const std::string& name) {
    // There must be a pending exception on entry, as it is thrown again at the end. Whatever the
    // helper itself throws is dropped before that, and counts as not loadable.
    jthrowable pending = env->ExceptionOccurred();
    env->ExceptionClear();
    auto [type, method] = findStatic(env, kLaunchSupport, "canLoad", "(Ljava/lang/String;)Z");
    jstring text = method ? newString(env, name) : nullptr;
    bool loadable = text && env->CallStaticBooleanMethod(type, method, text) && !env->ExceptionCheck();
    env->ExceptionClear();
    env->Throw(pending);
    return loadable;
}

// Finding the class also initialises it. An error that its initialiser throws is an uncaught exception of the program,
// even a NoClassDefFoundError, and stays pending.
jclass loadMainClass(JNIEnv* env, const std::string& name) {
    std::string internalName = name;
    // For example, app.Main becomes app/Main. The helper is given the name with dots.
    std::ranges::replace(internalName, '.', '/');
    jclass type = env->FindClass(internalName.c_str());
    // This must come before catchException, which would also take a NoClassDefFoundError thrown by
    // the initialiser. If the class can be loaded, the failure came later than loading, so no
    // message is printed.
    if (env->ExceptionCheck() && canLoad(env, name)) return nullptr;
    if (auto error = catchException(env, "java/lang/NoClassDefFoundError", "toString")) {
        fprintf(stderr, "Error: cannot load main class %s: %s\n", name.c_str(), error->c_str());
        std::string problem = callWithText(env, kLaunchSupport, "findDamage", name);
        if (!problem.empty()) fprintf(stderr, "Error: cannot read archive: %s\n", problem.c_str());
    }
    return type;
}

// JNI finds methods whatever their access, so the modifiers are read by reflection. Public static
// is 9, and 9 & 1 is 1; private static is 10, and 10 & 1 is 0.
bool isPublic(JNIEnv* env, jclass type, jmethodID method) {
    jobject reflected = env->ToReflectedMethod(type, method, JNI_TRUE);
    jmethodID getModifiers =
        reflected ? env->GetMethodID(env->GetObjectClass(reflected), "getModifiers", "()I") : nullptr;
    return getModifiers && (env->CallIntMethod(reflected, getModifiers) & kPublicModifier) != 0;
}

jmethodID findMain(JNIEnv* env, jclass type, const std::string& name) {
    jmethodID main = env->GetStaticMethodID(type, "main", "([Ljava/lang/String;)V");
    if (main && isPublic(env, type, main)) return main;
    // A main that is not public leaves no exception, and a missing one leaves NoSuchMethodError,
    // which is taken here. Both then get the same message, while another exception stays pending
    // without it.
    catchException(env, "java/lang/NoSuchMethodError", "toString");
    if (!env->ExceptionCheck()) {
        fprintf(stderr, "Error: class %s has no method public static void main(String[])\n", name.c_str());
    }
    return nullptr;
}

jobjectArray newStringArray(JNIEnv* env, std::span<char*> texts) {
    // What newString makes for one word: the class, the encoding, the byte array and the result.
    constexpr jint kReferencesPerString = 4;
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = stringClass ? env->NewObjectArray(texts.size(), stringClass, nullptr) : nullptr;
    for (size_t i = 0; array && i < texts.size(); i++) {
        // A frame for each word gives its references back at once; without it, 1000 words would
        // hold 4000. The array belongs to the outer frame and survives.
        if (env->PushLocalFrame(kReferencesPerString) != JNI_OK) return nullptr;
        jstring string = newArgument(env, texts[i]);
        if (string) env->SetObjectArrayElement(array, i, string);
        env->PopLocalFrame(nullptr);
        // The reference died with its frame, so it is only compared with null here.
        if (!string) return nullptr;
    }
    return array;
}

}  // namespace

bool printVersion(JNIEnv* env) {
    auto property = [&](const char* key) {
        // After one failed property the others are not asked for, and the incomplete text is not
        // printed.
        return env->ExceptionCheck() ? "" : callWithText(env, "java/lang/System", "getProperty", key);
    };
    std::string text = "java version \"" + property("java.version") + "\"\n" + property("java.vm.name") + " (build "
                       + property("java.vm.version") + ", " + property("java.vm.info") + ")\n";
    return !env->ExceptionCheck() && fputs(text.c_str(), stderr) >= 0;
}

bool runProgram(JNIEnv* env, const CommandLine& line) {
    bool fromArchive = line.action == CommandLine::Action::RunArchive;
    std::string name = fromArchive ? mainClassOf(env, line.program) : line.program;
    if (fromArchive && name.empty()) return false;
    jclass type = loadMainClass(env, name);
    jmethodID main = type ? findMain(env, type, name) : nullptr;
    jobjectArray arguments = main ? newStringArray(env, line.programArguments) : nullptr;
    // One test covers the three steps above, since a null type gives a null main, and that a null
    // array. A program without arguments gets an empty array, not null.
    if (!arguments) return false;
    env->CallStaticVoidMethod(type, main, arguments);
    // An exception that main lets through stays pending, for runMachine's detaching to hand on.
    return !env->ExceptionCheck();
}
