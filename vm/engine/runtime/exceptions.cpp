// Raising exceptions from the machine's own code, finding their handlers, and reporting uncaught ones.

#include <cstdlib>
#include <cstring>
#include <utility>

#include "classes/object_class.h"
#include "core/jni_env.h"
#include "engine_services.h"
#include "java_objects.h"

namespace {

constexpr const char* kOutOfMemoryError = "java/lang/OutOfMemoryError";
constexpr int32_t kVerboseFrameLimit = 100;
constexpr size_t kMessageCodeLength = 8;  // of "JVMCI002" and its like

// Hands out the slot itself, so the same accessor serves for filling the table and for reading it.
// The kind is used as an index unchecked.
Object*& preallocated(PreallocatedError kind) { return xeData.hooks.preallocatedErrors[static_cast<int32_t>(kind)]; }

// Success is judged by the slot and not by the reference. If the class is missing or the
// allocation fails, error is null, and the slot stays null whatever the reference call answers.
bool preallocate(ExecEnv* ee, PreallocatedError kind, const char* className) {
    ClassBlock* clazz = jvm.cl.clFindSystemClass(ee, className, true);
    Object* error = clazz ? jvm.st.stAllocObject(ee, clazz) : nullptr;
    // The table is no root, so an error counts as made only once a global reference holds it in place.
    if (jvm.ci.ciNewGlobalRef(ee, error)) preallocated(kind) = error;
    return preallocated(kind) != nullptr;
}

// A given class decides alone and the name is then ignored. The name counts only when the caller
// has no class to pass.
bool isOutOfMemoryError(const char* className, const ClassBlock* clazz) {
    return clazz ? clazz == jvm.cl.classes.outOfMemoryError : std::strcmp(className, kOutOfMemoryError) == 0;
}

// The preallocated error cannot carry a message, so the number that the message starts with is printed instead.
void rememberMessageCode(ExecEnv* ee, const char* message) {
    // Clearing first means that a short message leaves nothing of an earlier one behind. From
    // "JVMCI002: text" the eight characters "JVMCI002" are kept; from "abc" only three bytes are
    // copied.
    std::memset(ee->outOfMemoryCode, 0, sizeof(ee->outOfMemoryCode));
    std::memcpy(ee->outOfMemoryCode, message, strnlen(message, kMessageCodeLength));
}

// Early in start-up there may be nothing yet to make an exception from. The failure is then pending without an
// exception, so that every caller sees it and comes back, and creation fails without the preallocated errors.
bool startupFailed = false;

void failStartup(ExecEnv* ee, const char* className, const char* message) {
    // Only the first failure is printed. The flag stays set afterwards, which makes
    // xePreallocateErrors return without making anything.
    if (!std::exchange(startupFailed, true)) {
        jio_fprintf(stderr, "%s during start-up: %s\n", className, message ? message : "");
    }
    ee->exceptionPending = 1;
}

bool canInstantiate(const ClassBlock* clazz) { return clazz && clazz->methodTable; }

// The last resort when no new exception can be allocated: it needs only the error made at
// start-up. If that does not exist yet, the failure is recorded as one of start-up instead.
void signalPreallocatedOutOfMemory(ExecEnv* ee, const char* message) {
    if (!preallocated(PreallocatedError::OutOfMemory)) return failStartup(ee, kOutOfMemoryError, message);
    jvm.st.stPostJVMMIHeapEvent(ee, message);
    ee->outOfMemoryInProgress = 0;
    xeThrowObject(ee, preallocated(PreallocatedError::OutOfMemory));
    if (std::strncmp(ee->outOfMemoryCode, "JVM", 3) == 0) jio_fprintf(stderr, "%s\n", ee->outOfMemoryCode);
    // The code is emptied once it has been reported, so that it is not printed again for a later
    // error.
    rememberMessageCode(ee, "");
}

void fillInThrowable(ExecEnv* ee, Object* throwable, const char* className, const char* message) {
    if (!xeHasJavaFrame(ee)) {
        jio_fprintf(stderr, "Exception: %s (can't backtrace because of a missing context)\n", className);
    }
    // No constructor is called on the new object here, so the message goes straight into its field
    // and the stack trace is filled in by a separate call. A null message leaves the field as
    // allocated.
    if (message) {
        Object* text = jvm.dc.dcUTF2JavaString(ee, message, true);
        storeReference(ee, throwable, &JavaThrowable::from(throwable)->detailMessage, text);
    }
    xeFillInStackTrace(ee, throwable);
}

// Null when something else has been made pending in its place.
Object* createThrowable(ExecEnv* ee, const char* className, ClassBlock* clazz, const char* message) {
    // A message needs a usable String class, and a class that was passed in must have its method
    // table. When only a name was given, the lookup below finds the class or reports it missing.
    const bool tooEarly = !canInstantiate(jvm.cl.classes.string) || (clazz && !canInstantiate(clazz));
    if (tooEarly) {
        failStartup(ee, className, message);
        return nullptr;
    }
    if (!clazz) clazz = jvm.cl.clFindClassFromClass(ee, className, true, nullptr);
    if (!clazz) {
        xeSignalMissingErrorClass(ee, className);
        return nullptr;
    }
    Object* throwable = jvm.st.stAllocObject(ee, clazz);
    if (!throwable) {
        // Failure to allocate an exception of whatever class ends as an OutOfMemoryError. For a
        // NullPointerException without a message the code becomes "JVMXE001", which starts with
        // "JVM" and is therefore printed when the preallocated error is thrown.
        rememberMessageCode(ee, message ? message : "JVMXE001");
        signalPreallocatedOutOfMemory(ee, message);
        return nullptr;
    }
    // The preallocated path posts this event itself, so here it is posted only for an error that
    // could be allocated.
    if (isOutOfMemoryError(className, clazz)) jvm.st.stPostJVMMIHeapEvent(ee, message);
    fillInThrowable(ee, throwable, className, message);
    return throwable;
}

// Null when the entry's class cannot be resolved.
ClassBlock* catchClassOf(ExecEnv* ee, ClassBlock* owner, const ExceptionHandlerEntry& entry) {
    ConstantPool* pool = owner->constantPool;
    if (pool->load(entry.catchType).isUnresolved()
        && !jvm.cl.clResolveClassEntry(ee, owner, pool, entry.catchType, false)) {
        return nullptr;
    }
    // The entry is loaded again because resolving replaces what the first load saw.
    return pool->load(entry.catchType).clazz;
}

// The first matching entry in table order wins, so an inner handler has to precede an outer one.
// The range is half open: an entry from 4 to 10 covers offsets 4 and 9 but not 10. A catch type of
// 0 matches every exception. A catch class that cannot be resolved ends the search, and later
// entries are not tried.
uint8_t* searchHandlers(ExecEnv* ee, MethodBlock* method, uintptr_t offset, ClassBlock* exceptionClass) {
    for (const ExceptionHandlerEntry& entry : method->handlerTable()) {
        if (offset < entry.startPc || offset >= entry.endPc) continue;
        if (entry.catchType != 0) {
            const ClassBlock* catchClass = catchClassOf(ee, method->clazz, entry);
            if (!catchClass) return nullptr;
            if (!xeIsClassInChain(catchClass, exceptionClass)) continue;
        }
        return method->code + entry.handlerPc;
    }
    return nullptr;
}

}  // namespace

// A null throwable is allowed and leaves the flag set with no object behind it.
void xeThrowObject(ExecEnv* ee, Object* throwable) {
    xe::setPendingException(ee, throwable);
    if (throwable) xeTerminateOnCOEMatch(ee, plainClassOf(throwable)->name);
}

// An exception that is already pending is kept and the new one is dropped. Callers must look at
// the pending flag afterwards, since what is pending may differ from what they asked for.
void xeSignalException(ExecEnv* ee, const char* className, ClassBlock* exceptionClass, const char* message) {
    if (!ee) ee = eeGetCurrentExecEnv();
    if (!ee) {
        jio_fprintf(stderr, "Exception in VM: %s(%s)\n", className, message ? message : "");
        std::abort();
    }
    TRACE_CALL(xeSignalException, className, message);
    // Declared before the first return that follows, so the mark is cleared on each of them,
    // whether or not an exception was made.
    ScopeExit outOfMemoryEnds([ee] { ee->outOfMemoryInProgress = 0; });
    if (ee->execMode == kExecModeNoExceptionObjects) return xe::setPendingException(ee, nullptr);
    // Whatever fails while an OutOfMemoryError is being made must not try to make another.
    if (ee->outOfMemoryInProgress) return signalPreallocatedOutOfMemory(ee, message);
    if (isOutOfMemoryError(className, exceptionClass)) {
        ee->outOfMemoryInProgress = 1;
        if (message) rememberMessageCode(ee, message);
    }

    // Printed before the pending test, so that the verbose output also shows signals that are then
    // dropped.
    if (vmOptions.verboseClass) {
        jio_fprintf(stderr, "[Signaling in VM: %s, message: %s]\n", className, message ? message : "");
        xePrintStackTrace(ee, kVerboseFrameLimit, nullptr);
        if (ee->exceptionPending) jio_fprintf(stderr, "[Signaling Error: error already pending]\n");
    }
    if (ee->exceptionPending) return;
    xeTerminateOnCOEMatch(ee, className);
    if (Object* throwable = createThrowable(ee, className, exceptionClass, message)) xeThrowObject(ee, throwable);
}

// The text is built in a fixed buffer on the stack, so a message longer than kTextSize does not
// arrive whole.
void xeSignalFormatted(ExecEnv* ee, const char* className, const char* format, ...) {
    char message[xe::kTextSize];
    va_list values;
    va_start(values, format);
    jio_vsnprintf(message, sizeof(message), format, values);
    va_end(values);
    xeSignalException(ee, className, nullptr, message);
}

// Passing the class spares a lookup by name, which could itself need memory. While the class is
// still null, the name takes over.
void xeSignalOutOfMemory(ExecEnv* ee, const char* message) {
    xeSignalException(ee, kOutOfMemoryError, jvm.cl.classes.outOfMemoryError, message);
}

void xeSignalNullPointer(ExecEnv* ee) {
    xeSignalException(ee, "java/lang/NullPointerException", jvm.cl.classes.nullPointerException, nullptr);
}

void xeSignalMissingErrorClass(ExecEnv* ee, const char* className) {
    if (FrameIterator newest; xeFrameFirst(ee, &newest)) {
        char location[xe::kTextSize];
        xeFormatPCLine(ee, xeFramePC(&newest), &newest, location, location + sizeof(location));
        jio_fprintf(stderr, "Class missing for error: %s at %s\n", className, location);
    } else {
        jio_fprintf(stderr, "Class missing for error: %s\n", className);
    }
    // A failed class lookup may have raised its own exception, and that one is kept. Otherwise the
    // preallocated error stands in.
    if (!ee->exceptionPending) xeThrowObject(ee, preallocated(PreallocatedError::NoClassDefFound));
}

void xePreallocateErrors(ExecEnv* ee) {
    TRACE_CALL(xePreallocateErrors);
    // Without them no error could be raised, so start-up ends.
    if (startupFailed || !preallocate(ee, PreallocatedError::NoClassDefFound, "java/lang/NoClassDefFoundError")) return;
    preallocate(ee, PreallocatedError::OutOfMemory, kOutOfMemoryError);
}

Object* xeGetPreallocatedError(ExecEnv*, PreallocatedError kind) {
    // A value outside the two known kinds answers null instead of indexing the table.
    const bool known = kind == PreallocatedError::NoClassDefFound || kind == PreallocatedError::OutOfMemory;
    return known ? preallocated(kind) : nullptr;
}

uint8_t* xeFindCatchHandler(ExecEnv* ee, const uint8_t* pc, MethodBlock* method, ClassBlock* exceptionClass) {
    if (!method) return nullptr;
    TRACE_CALL(xeFindCatchHandler, pc, method->name);
    const uintptr_t offset = addressOf(pc) - addressOf(method->code);
    // With nothing pending there is nothing to set aside, and the class that the caller passed is
    // all the search goes by.
    if (!ee->exceptionPending) return searchHandlers(ee, method, offset, exceptionClass);

    // Resolving a catch type may run Java code, so the exception is set aside. The interpreter makes its own
    // exceptions lazily, in which case there is only a class so far.
    Object* exception = xe::takePendingException(ee);
    // The caller's class takes precedence over that of the pending object. If there is neither,
    // only entries with a catch type of 0 can match.
    if (!exceptionClass && exception) exceptionClass = plainClassOf(exception);
    uint8_t* handler = searchHandlers(ee, method, offset, exceptionClass);
    // An exception raised by the search itself replaces the original, which is then not put back.
    // Otherwise the original is pending again even when a handler was found, and a null object is
    // restored as null.
    if (!ee->exceptionPending) {
        xe::setPendingException(ee, exception);
        if (exceptionClass) xeTerminateOnCOEMatch(ee, exceptionClass->name);
    }
    return handler;
}

void xeDescribeException(ExecEnv* ee) {
    TRACE_CALL(xeDescribeException, ee->pendingException);
    Object* exception = ee->pendingException;
    // A ThreadDeath ends its thread without a report, and it stays pending.
    if (!exception || xeIsClassInChain(jvm.cl.classes.threadDeath, plainClassOf(exception))) return;

    jio_fprintf(stderr, "Exception ");
    if (ee->threadObject) {
        char name[100];
        void* nameArray = jvm.xm.xmGetThreadName(ee, kThreadNameAsObject, nullptr, 0);
        jio_fprintf(stderr, "in thread %s", obj2cstr(static_cast<Object*>(nameArray), name, sizeof(name)));
    }
    if (xeIsClassInChain(jvm.cl.classes.throwable, plainClassOf(exception))) {
        jio_fprintf(stderr, " ");
        // The pending flag is cleared before the Java method runs. If it is set afterwards,
        // printing itself failed, and the class name is taken from the local pointer and not from
        // the thread.
        xeRunDynamicMethod(ee, xe::takePendingException(ee), "printStackTrace", jvm.cl.names.returnsVoid);
        // Printing needs memory too; the user must at least learn what was thrown.
        if (ee->exceptionPending) jio_fprintf(stderr, "%s\n", xe::DottedName(ee, plainClassOf(exception)->name).text());
    } else {
        jio_fprintf(stderr, ".  Uncaught exception of type %s\n",
                    xe::DottedName(ee, plainClassOf(exception)->name).text());
    }
}

// The start class itself counts, and only superclass links are followed, so an interface is not
// found by way of a class that implements it. A null start or a null candidate answers false.
bool xeIsClassInChain(const ClassBlock* candidate, const ClassBlock* start) {
    while (start && start != candidate) start = start->superclass;
    return start != nullptr;
}
