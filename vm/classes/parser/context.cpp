#include "context.h"

#include <cstdarg>
#include <cstring>

#include "checks.h"
#include "instance.h"
#include "storage.h"
#include "trace/class_parser.h"

namespace {

// An error's text, cut off at a fixed length.
class Message {
public:
    Message& operator<<(const char* piece) {
        std::strncat(text_, piece, sizeof(text_) - 1 - std::strlen(text_));
        return *this;
    }

    const char* text() const { return text_; }

    static constexpr size_t kSize = 200;

private:
    char text_[kSize] = "";
};

}  // namespace

const char* ClassFileContext::clGetClassEntryName(uint32_t index) {
    if (!isEntry(index, ConstantTag::Class)) clFormatError("Illegal constant pool index");
    if (pool().isResolved(index)) return pool().entry(index).clazz->name;
    const char* name = clGetUTF8Entry(pool().entry(index).utf8Index());
    clCheckClassName(*this, name);
    return name;
}

const char* ClassFileContext::intern(std::span<const uint8_t> text) {
    const char* interned = jvm.cl.clAddUTF8String(ee, reinterpret_cast<const char*>(text.data()), text.size(), classBlock);
    if (!interned) clLoadContextOutOfMemory();
    return interned;
}

void* ClassFileContext::allocate(uint64_t size) {
    void* block = clAllocForClass(ee, classBlock, size);
    if (!block) clLoadContextOutOfMemory();
    return block;
}

void ClassFileContext::fail(const char* errorClass, const char* message) {
    TRACE(clFormatError, expectedName, message);
    Message named;
    if (expectedName) named << expectedName << " (" << message << ")";
    xeSignalException(ee, errorClass, nullptr, expectedName ? named.text() : message);
    clLoadContextThrow();
}

void ClassFileContext::clFormatError(const char* format, ...) {
    char message[Message::kSize];
    va_list arguments;
    va_start(arguments, format);
    jio_vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    fail("java/lang/ClassFormatError", message);
}

void ClassFileContext::clUnsupportedVersionError() {
    char message[Message::kSize];
    jio_snprintf(message, sizeof(message), "Unsupported major.minor version %d.%d", classBlock->majorVersion,
                 classBlock->minorVersion);
    fail("java/lang/UnsupportedClassVersionError", message);
}

void ClassFileContext::clWrongNameError(const char* found) {
    Message message;
    message << expectedName << " (wrong name: " << found << ")";
    xeSignalException(ee, "java/lang/NoClassDefFoundError", jvm.cl.classes.noClassDefFoundError, message.text());
    clLoadContextThrow();
}

void ClassFileContext::clLoadContextOutOfMemory() {
    xeSignalOutOfMemory(ee, "JVMCL017:OutOfMemoryError, loading classes");
    clLoadContextThrow();
}
