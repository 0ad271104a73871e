// The text that names a place in a program, "p.C.run(C.java:12)", and the class-dependency trace that prints it.
// Dumps use these with the world stopped, so they allocate nothing.

#include <charconv>
#include <cstring>
#include <string_view>

#include "engine_services.h"
#include "platform/host.h"

namespace {

// Drops whatever does not fit, and keeps the text terminated.
class BoundedText {
public:
    // The end is one past the last usable byte. An empty buffer is left untouched, without even a
    // terminator.
    BoundedText(char* buffer, char* end) : next_(buffer), end_(end) {
        if (next_ < end_) *next_ = '\0';
    }

    void append(char character) {
        // Two bytes must be free, one for the character and one for the terminator. A buffer of 4
        // bytes given "abcd" therefore ends as "abc".
        if (end_ - next_ < 2) return;
        *next_++ = character;
        *next_ = '\0';
    }
    void append(std::string_view text) {
        for (char character : text) append(character);
    }
    void appendDotted(std::string_view className) {
        for (char character : className) append(character == '/' ? '.' : character);
    }
    void appendNumber(int32_t number) {
        // The longest value, -2147483648, takes 11 characters. to_chars writes no terminator, so
        // the length comes from the pointer it returns.
        char digits[12];
        append({digits, std::to_chars(digits, std::end(digits), number).ptr});
    }

    char* position() const { return next_; }

private:
    char* next_;
    char* end_;
};

void appendSourcePosition(ExecEnv* ee, BoundedText& text, const uint8_t* pc, bool compiled, const MethodBlock* method) {
    // A frame already known to be compiled skips the lookup. Otherwise the pc decides, since a
    // method with compiled code may still be running interpreted.
    compiled = compiled || (method->isCompiled() && xeJitFindMethodForPC(ee, pc, method));
    const int32_t line = compiled ? xeJitLineForPC(ee, pc) : xeLineOfPC(ee, method, pc);
    text.append('(');
    text.append(xeSourceFileName(method->clazz));
    // A negative line means that none is known, and the text is then just "(C.java)".
    if (line >= 0) {
        text.append(':');
        text.appendNumber(line);
    }
    if (compiled) text.append("(Compiled Code)");
    text.append(')');
}

// Class.forName, or one of the natives behind it, whose names begin alike.
bool isForName(const MethodBlock* method) {
    return method->clazz == jvm.cl.classes.classClass && std::string_view(method->name).starts_with("forName");
}

bool isFindSystemClass(const MethodBlock* method) {
    return method->clazz == jvm.cl.classes.classLoader && std::strcmp(method->name, "findSystemClass0") == 0;
}

// Unguarded: the lines of concurrent loads may interleave.
void printDependencyClock() {
    static int32_t lineCount = 0;
    static int32_t firstTime = 0;
    static int32_t previousTime = 0;

    const int32_t now = sysGetMilliTicks();
    if (lineCount == 0) firstTime = previousTime = now;
    // Subtracting as unsigned survives a wrap of the tick counter: from 2147483647 to -2147483648
    // gives 1, not a huge negative number.
    auto since = [now](int32_t earlier) { return static_cast<long>(static_cast<uint32_t>(now) - earlier); };
    jio_fprintf(stderr, "[%3d %5ldms %3ld] ", lineCount++, since(firstTime), since(previousTime));
    previousTime = now;
}

}  // namespace

const char* xeSourceFileName(const ClassBlock* clazz) {
    const char* slash = clazz->sourceFile ? std::strrchr(clazz->sourceFile, '/') : nullptr;
    // "java/lang/String.java" gives "String.java"; a class without a source file gives null, which
    // callers must rule out before making text of it.
    return slash ? slash + 1 : clazz->sourceFile;
}

int32_t xeLineOfPC(ExecEnv* ee, const MethodBlock* method, const uint8_t* pc) {
    // A null pc counts as offset 0, the start of the method. Bytecode offsets fit 16 bits because
    // the class file format keeps a method's code below 65536 bytes.
    const auto offset = static_cast<uint16_t>(pc ? addressOf(pc) - addressOf(method->code) : 0);
    return jvm.cl.clGetLineNumber(ee, const_cast<MethodBlock*>(method), offset);
}

char* xeFormatMethodLine(ExecEnv* ee, const uint8_t* pc, bool compiled, char* buffer, char* end,
                         const MethodBlock* method) {
    BoundedText text(buffer, end);
    text.appendDotted(method->clazz->name);
    text.append('.');
    // Cuts the name at the first parenthesis, so "run(I)V" prints as "run".
    text.append({method->name, std::strcspn(method->name, "(")});
    if (method->isNative()) {
        text.append("(Native Method)");
    } else if (method->clazz->sourceFile) {
        appendSourcePosition(ee, text, pc, compiled, method);
    } else {
        text.append("(Unknown Source)");
    }
    // Points at the terminator, so a caller can continue the text from there.
    return text.position();
}

char* xeFormatFrameLine(ExecEnv* ee, const uint8_t* pc, const FrameIterator* frame, char* buffer, char* end,
                        const MethodBlock* method) {
    // The order matters: a null or exhausted frame must not reach xeFrameIsCompiled.
    const bool compiled = frame && xeFrameValid(frame) && jvm.xe.xeFrameIsCompiled(frame);
    return xeFormatMethodLine(ee, pc, compiled, buffer, end, method);
}

char* xeFormatPCLine(ExecEnv* ee, const uint8_t* pc, const FrameIterator* frame, char* buffer, char* end) {
    const MethodBlock* method = frame && xeFrameValid(frame) ? xeFrameMethod(frame) : nullptr;
    if (!method && pc) method = jvm.cl.clFindMethodForPC(ee, pc);
    // With no method found, the temporary still writes an empty string, and the result is the
    // start of the buffer.
    return method ? xeFormatFrameLine(ee, pc, frame, buffer, end, method) : BoundedText(buffer, end).position();
}

void xeTraceClassDependency(ExecEnv* ee, const char* className) {
    TRACE_CALL(xeTraceClassDependency, className);
    char requester[xe::kTextSize] = "";
    FrameIterator frames;
    // Looks for the newest frame that really asked for the class, passing over frames without a
    // method and those of forName. Meeting findSystemClass0 first ends the trace with nothing
    // printed; running out of frames leaves the requester empty, shown as "<system>".
    for (xeFrameFirst(ee, &frames); xeFrameValid(&frames); xeFrameNext(&frames)) {
        const MethodBlock* method = xeFrameMethod(&frames);
        if (!method || isForName(method)) continue;
        if (isFindSystemClass(method)) return;
        xeFormatPCLine(ee, xeFramePC(&frames), &frames, requester, std::end(requester));
        break;
    }
    printDependencyClock();
    jio_fprintf(stderr, "%s => %s\n", *requester ? requester : "<system>", xe::DottedName(ee, className).text());
}
