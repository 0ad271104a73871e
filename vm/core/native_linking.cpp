// Finding the code of a native method by its JNI name.
#include "core/export_support.h"
#include "creation.h"

using namespace ci;

namespace {

// Turns a native method into the symbol names that JNI allows for it and looks each one up.
// `ciFindNativeMethod` provides a buffer that fits the long name, then has `findUnderName` try the
// short form and after it the long one, in each decoration that the host knows. Every candidate
// goes through `ciFindNativeInLoader`, which consults the built-in class library when there is no
// loader and otherwise, or if that finds nothing, calls Java code of the class loader. An
// exception raised on the way stays pending and ends the search.
enum class NameForm { Short, Long };

// Room for the longest spelling: an underscore, five hex digits and the terminating zero.
constexpr size_t kEscapeSize = sizeof("_0abcd");

// How a character is spelt in a JNI name.
std::string_view mangled(uint16_t character, char (&buffer)[kEscapeSize]) {
    switch (character) {
        case '/': return "_";
        case '_': return "_1";
        case ';': return "_2";
        case '[': return "_3";
    }
    // Setting this bit folds capitals onto small letters. Digits are tested unfolded, because the
    // bit would turn control characters such as 0x10 into digits.
    int letter = character | 0x20;
    bool plain = (letter >= 'a' && letter <= 'z') || (character >= '0' && character <= '9');
    buffer[0] = character;
    // '$' (0x24) becomes "_00024". The result may point into `buffer`, so it must be used before
    // the next call with the same buffer.
    return std::string_view(buffer, plain ? 1 : jio_snprintf(buffer, sizeof(buffer), "_%05x", character));
}

// Writes a name as far as there is room, and measures all of it.
class NameWriter {
public:
    NameWriter(ExecEnv* ee, std::span<char> buffer) : ee_(ee), buffer_(buffer) {}

    void put(std::string_view text) {
        for (char character : text) {
            // Counts the character even when it does not fit, and keeps the last byte for the
            // zero. With a buffer of 4, "Java_" leaves "Jav" and a length of 5; an empty buffer is
            // never written.
            if (++length_ >= buffer_.size()) continue;
            buffer_[length_ - 1] = character;
            buffer_[length_] = 0;
        }
    }

    void ciMangleUnicode(const char* text, char stop = 0) {
        char escape[kEscapeSize];
        while (*text && *text != stop) put(mangled(jvm.dc.dcUTF2UnicodeNext(ee_, &text, true), escape));
    }

    size_t length() const { return length_; }

private:
    ExecEnv* ee_;
    std::span<char> buffer_;
    size_t length_ = 0;
};

size_t mangleMethodName(ExecEnv* ee, const MethodBlock& method, NameForm form, std::span<char> buffer) {
    TRACE_CALL(mangleMethodName, method.name, form);
    NameWriter name(ee, buffer);
    name.put("Java_");
    name.ciMangleUnicode(method.clazz->name);
    name.put("_");
    name.ciMangleUnicode(method.name);
    // For method f of class a/B_c with signature (I[J)V, the short form is Java_a_B_1c_f and the
    // long one Java_a_B_1c_f__I_3J. Skipping the first character and stopping at ')' leaves out
    // the parentheses and the return type.
    if (form == NameForm::Long) {
        name.put("__");
        name.ciMangleUnicode(method.signature + 1, ')');
    }
    return name.length();
}

size_t maxMangledMethodNameLength(ExecEnv* ee, const MethodBlock& method) {
    // An empty buffer makes this a pure measurement. The short name is the beginning of the long
    // one, so the size serves both; the extra byte is for the zero.
    return mangleMethodName(ee, method, NameForm::Long, {}) + 1;
}

// The host decides how many ways there are to decorate a name.
void* findUnderName(ExecEnv* ee, MethodBlock* method, NameForm form, std::span<char> name) {
    // A native function also receives the environment and, if static, its class. An instance
    // method's receiver is already part of `argsSize`.
    int argumentWords = method->argsSize + (method->isStatic() ? 2 : 1);
    for (int variant = 0; !ee->exceptionPending; variant++) {
        // Written afresh for each variant, because `sysBuildFunName` decorates the name in place.
        mangleMethodName(ee, *method, form, name);
        if (!sysBuildFunName(name.data(), name.size(), argumentWords, variant)) break;
        if (void* code = ciFindNativeInLoader(ee, loaderOf(ee, method->clazz), name.data(), method)) return code;
    }
    return nullptr;
}

// Keeps the calls below from overwriting arguments that lie above the top of the current frame.
class [[nodiscard]] ArgumentsCovered : NonCopyable {
public:
    ArgumentsCovered(ExecEnv* ee, const MethodBlock* method) : frame_(ee->currentFrame), top_(frame_->top) {
        ptrdiff_t room = frame_->chunk->end - top_;
        // Never goes past the end of the chunk: with 3 slots of room, 5 argument slots raise the
        // top by 3. Without a method the top stays where it is.
        if (method) frame_->top += method->argsSize < room ? method->argsSize : room;
    }
    ~ArgumentsCovered() { frame_->top = top_; }

private:
    JavaFrame* frame_;
    StackSlot* top_;
};

// The empty value, with no address and no tag, stands for not found.
struct NativeCode {
    void* address;
    bool tagged;  // it belongs to the machine's own class library
};

// The class library keeps each loader's libraries.
NativeCode askClassLoader(ExecEnv* ee, Object* loader, const char* symbol, const MethodBlock* method) {
    MethodBlock* findNative = jvm.cl.methods.findNative;
    MethodBlock* isNativeTagged = jvm.cl.methods.isNativeTagged;
    if (!findNative || !isNativeTagged) return {};

    constexpr jint kLocalReferences = 10;
    JNIEnv* env = jniEnvOf(ee);
    // Must come before the push, since it is the current frame whose top has to be raised.
    // Destruction runs in reverse, so the local frame is popped before the top is restored.
    ArgumentsCovered covered(ee, method);
    if (env->PushLocalFrame(kLocalReferences) != JNI_OK) return {};
    // Set up only after the push succeeded, so that every later return pops exactly the frame
    // pushed here.
    ScopeExit popFrame([&] { env->PopLocalFrame(nullptr); });

    jstring name = env->NewStringUTF(symbol);
    if (!name) return {};
    jclass classLoader = newLocalRef(ee, jvm.cl.classes.classLoader);
    jobject owner = newLocalRef(ee, loader);
    uintptr_t address = env->CallStaticLongMethod(classLoader, methodIdOf(findNative), owner, name);
    if (address == 0 || ee->exceptionPending) return {};
    bool tagged = env->CallStaticBooleanMethod(classLoader, methodIdOf(isNativeTagged), owner, name);
    // An exception from the second call discards the address that the first one found.
    return ee->exceptionPending ? NativeCode() : NativeCode{pointerTo<void>(address), tagged};
}

}  // namespace

void* ciFindNativeInLoader(ExecEnv* ee, Object* loader, const char* symbol, MethodBlock* method) {
    TRACE_FUNCTION(ciFindNativeInLoader, loader, symbol);
    // The tag starts as true for a hit in the built-in library. Without a hit, the class loader's
    // answer replaces address and tag together.
    NativeCode code = {loader ? nullptr : ciFindClassLibraryEntry(symbol), true};
    if (!code.address) code = askClassLoader(ee, loader, symbol, method);
    if (code.tagged && method) method->addInternalFlags(MethodBlock::kInternalNative);
    return traced(code.address);
}

void* ciFindNativeMethod(ExecEnv* ee, MethodBlock* method, int* kind) {
    TRACE_FUNCTION(ciFindNativeMethod, method);
    VM_ASSERT(kind != nullptr);
    *kind = 0;
    if (!method) {
        return raiseNullPointer(ee,
                                "JVMCI079:NullPointerException, maxMangledMethodNameLength passed NULL MethodBlock");
    }
    // Spare bytes for what `sysBuildFunName` adds to a name.
    constexpr size_t kDecorationRoom = 10;
    char usualBuffer[256];
    std::span<char> name = usualBuffer;
    HostPtr<char> largeBuffer;
    // A long name of 245 characters needs 245 + 1 + 10 = 256 bytes and just fits the usual buffer;
    // one more takes the heap. `largeBuffer` is declared outside because `name` refers to it until
    // the end.
    if (size_t size = maxMangledMethodNameLength(ee, *method) + kDecorationRoom; size > name.size()) {
        largeBuffer = HostPtr<char>::zeroed(size);
        if (!largeBuffer) return raiseOutOfMemory(ee, "JVMCI010:OutOfMemoryError, sysMalloc failed");
        name = {largeBuffer.get(), size};
    }
    void* code = findUnderName(ee, method, NameForm::Short, name);
    // Overloaded native methods share a short name, and only the long one tells them apart. If the
    // first search left an exception pending, this one ends at once.
    if (!code) code = findUnderName(ee, method, NameForm::Long, name);
    if (code) *kind = kJniNativeKind;
    return traced(code);
}
