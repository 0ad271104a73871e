// What nearly every file of class loading needs: the other components, and a few words of shared vocabulary.
#pragma once

#include <cstring>
#include <type_traits>

#include "classes/class_context.h"
#include "instance.h"
#include "java_objects.h"
#include "loading_services.h"
#include "support/ordering.h"
#include "trace/classes.h"

inline constexpr char kClassNotFoundException[] = "java/lang/ClassNotFoundException";
inline constexpr char kIllegalAccessError[] = "java/lang/IllegalAccessError";
inline constexpr char kIncompatibleClassChangeError[] = "java/lang/IncompatibleClassChangeError";
inline constexpr char kInternalError[] = "java/lang/InternalError";
inline constexpr char kLinkageError[] = "java/lang/LinkageError";
inline constexpr char kNoClassDefFoundError[] = "java/lang/NoClassDefFoundError";
inline constexpr char kVerifyError[] = "java/lang/VerifyError";

// The answer of a routine that has just raised an exception, whether it returns a pointer, a bool or an int.
struct Raised {
    template <typename Result>
    operator Result() const {
        return Result{};
    }
};

inline Raised clRaise(ExecEnv* ee, const char* className, const char* message, ClassBlock* clazz = nullptr) {
    xeSignalException(ee, className, clazz, message);
    return {};
}

template <typename... Arguments>
Raised clRaiseFormatted(ExecEnv* ee, const char* className, const char* format, Arguments... arguments) {
    xeSignalFormatted(ee, className, format, arguments...);
    return {};
}

inline Raised clRaiseOutOfMemory(ExecEnv* ee, const char* message) {
    xeSignalOutOfMemory(ee, message);
    return {};
}

inline Raised clRaiseNoClassDefFound(ExecEnv* ee, const char* message) {
    return clRaise(ee, kNoClassDefFoundError, message, jvm.cl.classes.noClassDefFoundError);
}

inline Raised clRaiseClassNotFound(ExecEnv* ee, const char* message) {
    return clRaise(ee, kClassNotFoundException, message, jvm.cl.classes.classNotFoundException);
}

inline Raised clRaiseIllegalArgument(ExecEnv* ee, const char* message) {
    return clRaise(ee, "java/lang/IllegalArgumentException", message, jvm.cl.classes.illegalArgumentException);
}

// For a text that no class owns, which therefore stays interned for good.
inline const char* clIntern(ExecEnv* ee, const char* text) {
    return jvm.cl.clAddUTF8String(ee, text, std::strlen(text), nullptr);
}

// Null for a text that is not interned, and so names nothing.
inline const char* clFindInterned(ExecEnv* ee, const char* text) {
    return clFindUTF8String(ee, text, std::strlen(text));
}

// A compiler's thread asks about classes in a mode in which it must not run Java code.
inline bool clMayRunJava(ExecEnv* ee) { return jvm.xe.xeGetExecMode(ee) != kExecModeNoExceptionObjects; }

// The master of the reusable mode, or one of its workers.
inline bool clIsSharedMachine() { return jvm.mode != InstanceMode::Standalone; }
inline bool clIsWorker() { return jvm.mode == InstanceMode::Worker; }

// Reflection's generated accessors may do anything. Their base class is package-private, which keeps others out.
inline bool clIsMagicAccessor(ExecEnv* ee, ClassBlock* clazz) {
    ClassBlock* magic = jvm.cl.classes.magicAccessorImpl;
    return magic && clIsSubclassOf(ee, clazz, magic);
}

// Initialises the class unless that is done, or under way on this thread.
inline bool clEnsureInitialized(ExecEnv* ee, ClassBlock* clazz) {
    if (needsInitialization(ee, clazz)) clInitClass(ee, clazz);
    return !ee->exceptionPending;
}

// Verifies and prepares the class unless that is done.
inline bool clEnsurePrepared(ExecEnv* ee, ClassBlock* clazz) {
    if (clazz->isLinked()) return clEnsureMirror(ee, clazz);
    clLinkClass(ee, clazz);
    return !ee->exceptionPending;
}

// On failure `expected` receives what the word holds.
template <typename T>
bool clCompareAndSwap(T& word, T& expected, std::type_identity_t<T> desired) {
    return __atomic_compare_exchange_n(&word, &expected, desired, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

// Pushes `node` on a list that is read without a lock, unless `find`, given the head, turns up an equal node that
// another thread has pushed. Answers the node that is on the list.
template <typename Node, typename Find>
Node* clPushUnique(Node*& head, Node* node, Node* Node::*link, Find find) {
    Node* first = loadAcquire(head);
    do {
        if (Node* existing = find(first)) return existing;
        node->*link = first;
    } while (!clCompareAndSwap(head, first, node));
    return node;
}
