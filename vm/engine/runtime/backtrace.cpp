// Recording a thread's frames in a throwable, reading them back, and printing a thread's stack.
//
// The backtrace field of a throwable with n recorded frames, the newest first, holds this array of references:
//
//     [0]       an int array: n pcs, then n method words
//     [1..n]    for each frame its class, which keeps the method from being unloaded
//
// Each recording makes new arrays: the clones of a throwable share them, and may be reading them on other threads. In
// the reusable mode a frame whose class may go before the throwable does is kept as a ready StackTraceElement instead.

#include <cstring>
#include <string_view>
#include <utility>

#include "classes/class_context.h"
#include "classes/object_class.h"
#include "core/jni_env.h"
#include "engine_services.h"
#include "java_objects.h"

namespace {

constexpr int32_t kMostOverflowFrames = 4096;
constexpr std::string_view kLinePrefix = "\tat ";

// Line numbers that stand for something else.
constexpr int32_t kLineOfNativeMethod = -2;
constexpr int32_t kLineOfCompiledCode = -3;
constexpr int32_t kLineOfMarkedFrame = -4;

class Backtrace {
public:
    static constexpr uintptr_t kFrameMark = 1;  // in a method word

    explicit Backtrace(Object* holder) : holder_(holder), words_(holder ? holder->references()[0] : nullptr) {}
    ~Backtrace() {
        keepAlive(holder_);
        keepAlive(words_);
    }

    static Backtrace of(jobject throwable) {
        Object* object = objectOf(throwable);
        return Backtrace(object ? JavaThrowable::from(object)->backtrace : nullptr);
    }

    // Not valid when memory is short.
    static Backtrace allocate(ExecEnv* ee, int32_t depth) {
        Object* holder = jvm.st.stAllocArray(ee, ArrayType::Reference, depth + 1);
        if (holder) {
            holder->elementClass() = jvm.cl.classes.object;
            storeReference(ee, holder, &holder->references()[0], jvm.st.stAllocArray(ee, ArrayType::Int, 2 * depth));
        }
        return Backtrace(holder);
    }

    bool isValid() const { return words_ != nullptr; }
    Object* holder() const { return holder_; }
    int32_t depth() const { return words_ ? words_->length / 2 : 0; }

    const uint8_t*& pc(int32_t frame) const { return words_->data<const uint8_t*>()[frame]; }
    uintptr_t& methodWord(int32_t frame) const { return words_->data<uintptr_t>()[depth() + frame]; }
    MethodBlock* method(int32_t frame) const { return pointerTo<MethodBlock>(methodWord(frame) & ~kFrameMark); }
    Object*& keeper(int32_t frame) const { return holder_->references()[frame + 1]; }

    // Null unless the frame was kept as a ready element.
    JavaStackTraceElement* readyElement(int32_t frame) const {
        Object* kept = keeper(frame);
        return kept->methodTable == jvm.cl.classes.classClass->methodTable ? nullptr
                                                                           : JavaStackTraceElement::from(kept);
    }

private:
    Object* holder_;
    Object* words_;
};

// For a native method, its code stands in for a pc.
const uint8_t* placeInMethod(ExecEnv* ee, const MethodBlock* method, const uint8_t* pc) {
    if (method->isNative()) return static_cast<const uint8_t*>(nativeEntryOf(ee, method).code);
    return pc ? pc : method->code;
}

Object* newLineString(ExecEnv* ee, const MethodBlock* method, const uint8_t* pc) {
    char line[xe::kTextSize];
    std::memcpy(line, kLinePrefix.data(), kLinePrefix.size());
    xeFormatMethodLine(ee, pc, false, line + kLinePrefix.size(), line + sizeof(line), method);
    return jvm.dc.dcUTF2JavaString(ee, line, true);
}

JavaStackTraceElement* newElement(ExecEnv* ee) {
    static ClassBlock* elementClass = nullptr;
    if (!loadAcquire(elementClass)) {
        storeRelease(elementClass, jvm.cl.clFindClassFromClass(ee, "java/lang/StackTraceElement", true, nullptr));
    }
    ClassBlock* clazz = loadAcquire(elementClass);
    return clazz ? JavaStackTraceElement::from(jvm.st.stAllocObject(ee, clazz)) : nullptr;
}

// The element goes into the heap of the frame's class, and has the whole line as its method name.
Object* newReadyElement(ExecEnv* ee, const MethodBlock* method, const uint8_t* pc) {
    FrameIterator scratch;
    const int32_t methodType = jvm.xe.xeGetMethodType(ee, &scratch);
    const bool isTransient = method->clazz->contextKind == LoaderShadowKind::Application;
    jvm.xe.xeSetMethodType(&scratch, isTransient ? kMethodTypeTransient : kMethodTypeMiddleware);
    ScopeExit restoreMethodType([&] { jvm.xe.xeSetMethodType(&scratch, methodType); });

    Object* line = newLineString(ee, method, pc);
    JavaStackTraceElement* element = line ? newElement(ee) : nullptr;
    if (element) storeReference(ee, element, &element->methodName, line);
    return element;
}

// Null when memory is short.
Object* keeperFor(ExecEnv* ee, const Backtrace& trace, const MethodBlock* method, const uint8_t* pc) {
    Object* clazz = method->clazz->asObject();
    const bool mayOutliveClass =
        ee->resettable
        && (method->name == jvm.cl.names.clinit || jvm.st.stCheckCrossHeapReference(ee, trace.holder(), clazz, 0));
    return mayOutliveClass ? newReadyElement(ee, method, pc) : clazz;
}

bool isFillInStackTrace(const MethodBlock* method) {
    return method && method->clazz == jvm.cl.classes.throwable && method->name == jvm.cl.names.fillInStackTrace
           && method->isNative();
}

bool isConstructing(const FrameIterator* frame, const MethodBlock* method, const Object* throwable) {
    if (method->name != jvm.cl.names.init) return false;
    const Object* receiver = jvm.xe.xeFrameIsCompiled(frame) ? nullptr : xeFrameThis(frame);
    return receiver ? receiver == throwable : xeIsClassInChain(method->clazz, plainClassOf(throwable));
}

// The trace starts where the throwable was made, not inside its making.
FrameIterator firstFrameToRecord(ExecEnv* ee, const Object* throwable) {
    FrameIterator frame;
    if (xeFrameFirst(ee, &frame) && isFillInStackTrace(xeFrameMethod(&frame))) xeFrameNext(&frame);
    for (; xeFrameValid(&frame); xeFrameNext(&frame)) {
        const MethodBlock* method = xeFrameMethod(&frame);
        if (method && !isConstructing(&frame, method, throwable)) break;
    }
    return frame;
}

int32_t countFramesToRecord(FrameIterator frame, const Object* throwable) {
    int32_t count = 0;
    for (; xeFrameValid(&frame); xeFrameNext(&frame)) {
        if (!xeFrameMethod(&frame)) continue;
        if (++count == kMostOverflowFrames
            && std::strcmp(plainClassOf(throwable)->name, "java/lang/StackOverflowError") == 0) {
            break;
        }
    }
    return count;
}

bool recordFrames(ExecEnv* ee, FrameIterator frame, const Backtrace& trace) {
    for (int32_t index = 0; index < trace.depth(); xeFrameNext(&frame)) {
        MethodBlock* method = xeFrameMethod(&frame);
        if (!method) continue;
        const uint8_t* pc = placeInMethod(ee, method, xeFramePC(&frame));
        Object* keeper = keeperFor(ee, trace, method, pc);
        if (!keeper) return false;
        trace.pc(index) = pc;
        trace.methodWord(index) = addressOf(method) | (jvm.xe.xeFrameMarkBit(&frame) ? Backtrace::kFrameMark : 0);
        storeReference(ee, trace.holder(), &trace.keeper(index++), keeper);
    }
    return true;
}

int32_t lineNumberOf(ExecEnv* ee, const MethodBlock* method, const uint8_t* pc, bool marked) {
    if (method->isNative()) return kLineOfNativeMethod;
    if (xeJitFindMethodForPC(ee, pc, method)) {
        const int32_t line = xeJitLineForPC(ee, pc);
        return line > 0 ? line : kLineOfCompiledCode;
    }
    return marked ? kLineOfMarkedFrame : xeLineOfPC(ee, method, pc);
}

void describeFrame(ExecEnv* ee, JavaStackTraceElement* element, const MethodBlock* method, const uint8_t* pc,
                   bool marked) {
    auto setText = [&](Object** field, const char* text) {
        if (text && !ee->exceptionPending) storeReference(ee, element, field, jvm.dc.dcUTF2JavaString(ee, text, true));
    };
    setText(&element->methodName, method->name);
    setText(&element->declaringClass, xe::DottedName(ee, method->clazz->name).text());
    setText(&element->fileName, xeSourceFileName(method->clazz));
    element->lineNumber = lineNumberOf(ee, method, pc, marked);
}

// The lines of xePrintStackTrace, which look different in a dump.
class StackPrinter {
public:
    StackPrinter(ExecEnv* ee, DumpLineWriter writeLine) : ee_(ee), writeLine_(writeLine) {}

    void unavailable() const { print("4XENOSTACKTRACE", "        ", "(Java stack unavailable - thread is exiting)"); }
    void truncated() const { print("4XEMORENOTSHOWN", "     ", "... (more frames not shown)"); }

    void frame(const AfiFrame& frame) const {
        char line[xe::kTextSize] = "at ";
        xeFormatMethodLine(ee_, placeInMethod(ee_, frame.method, frame.pc), frame.compiled, line + std::strlen(line),
                           line + sizeof(line), frame.method);
        print("4XESTACKTRACE", "        ", line);
    }

private:
    void print(const char* tag, const char* dumpIndent, const char* text) const {
        if (writeLine_) {
            writeLine_(ee_, tag, "%s%s\n", dumpIndent, text);
        } else {
            jio_fprintf(stderr, "\t%s\n", text);
        }
    }

    ExecEnv* ee_;
    DumpLineWriter writeLine_;
};

}  // namespace

void xeFillInStackTrace(ExecEnv* ee, Object* object) {
    TRACE_CALL(xeFillInStackTrace, object);
    JavaThrowable* throwable = JavaThrowable::from(object);
    const FrameIterator first = firstFrameToRecord(ee, throwable);
    const Backtrace trace = Backtrace::allocate(ee, countFramesToRecord(first, throwable));
    if (!trace.isValid() || !recordFrames(ee, first, trace)) return;
    storeReference(ee, throwable, &throwable->backtrace, trace.holder());
    throwable->stackTrace = nullptr;
}

int32_t xeGetStackTraceDepth(ExecEnv*, jobject throwable) {
    TRACE_CALL(xeGetStackTraceDepth, throwable);
    return Backtrace::of(throwable).depth();
}

Object* xeGetStackTraceElement(ExecEnv* ee, jobject throwable, int32_t index) {
    TRACE_CALL(xeGetStackTraceElement, throwable, index);
    const Backtrace trace = Backtrace::of(throwable);
    if (index < 0 || index >= trace.depth()) return nullptr;
    if (Object* ready = trace.readyElement(index)) return ready;

    // All is read before anything is allocated. The mark is reported only once.
    const Object* keeper = trace.keeper(index);
    const MethodBlock* method = trace.method(index);
    const uint8_t* pc = trace.pc(index);
    const bool marked = std::exchange(trace.methodWord(index), addressOf(method)) & Backtrace::kFrameMark;

    JavaStackTraceElement* element = newElement(ee);
    if (element && pc) describeFrame(ee, element, method, pc, marked);
    keepAlive(keeper);
    return ee->exceptionPending ? nullptr : element;
}

void xePrintBacktrace(ExecEnv* ee, jobject throwable, jobject stream) {
    TRACE_CALL(xePrintBacktrace, throwable, stream);
    // The stream is Java code that may record a new trace in the throwable, so it is looked at afresh for each line.
    for (int32_t index = 0; !ee->exceptionPending; index++) {
        const Backtrace trace = Backtrace::of(throwable);
        if (index >= trace.depth()) return;
        const JavaStackTraceElement* ready = trace.readyElement(index);
        if (!ready && !trace.pc(index)) continue;
        if (Object* line = ready ? ready->methodName : newLineString(ee, trace.method(index), trace.pc(index))) {
            xeRunDynamicMethod(ee, objectOf(stream), jvm.cl.names.println, jvm.cl.names.takesString, line);
        }
    }
}

void xePrintStackTrace(ExecEnv* ee, int32_t frameLimit, DumpLineWriter writeLine) {
    if (!ee) ee = eeGetCurrentExecEnv();
    const StackPrinter printer(ee, writeLine);
    if (!ee || !ee->threadObject || !JavaThread::from(ee->threadObject)->link.get()) return printer.unavailable();

    AfiFrameRecord walk;
    walk.ee = ee;
    for (afiStart(&walk); afiNext(&walk) == 0;) {
        if (!walk.frame.method) continue;
        if (frameLimit-- <= 0) {
            printer.truncated();
            break;
        }
        printer.frame(walk.frame);
    }
    afiEnd(&walk);
}
