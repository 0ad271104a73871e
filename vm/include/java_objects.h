// The classes of the class library whose fields the machine reads and writes by position.
//
// Each view must match its class's declaration order. Every field takes a whole word, a long takes two that start at
// an even word, and small integral values are stored extended. References are stored with `storeReference`.
#pragma once

#include <span>

#include "storage/object.h"
#include "support/ordering.h"

// `JavaString::from(object)`, for every view.
template <typename View>
struct JavaView : Object {
    static View* from(Object* object) { return static_cast<View*>(object); }
    static const View* from(const Object* object) { return static_cast<const View*>(object); }
};

// An address kept in a Java long. Only the low word counts; the high word is its sign.
template <typename T>
struct AddressField {
    T* address;
    int32_t sign;

    T* get() const { return __atomic_load_n(&address, __ATOMIC_ACQUIRE); }
    void set(T* value) {
        sign = reinterpret_cast<intptr_t>(value) < 0 ? -1 : 0;
        __atomic_store_n(&address, value, __ATOMIC_RELEASE);
    }
};

// Java code can set a string's fields to anything through reflection, so nothing reads its characters but through
// `charsIn`, which keeps every read within the array.
struct JavaString : JavaView<JavaString> {
    Object* value;  // char[], possibly shared with other strings
    int32_t offset;
    int32_t count;

    // The characters that the fields name in `array`, the value as it was read once. A range that leaves the array,
    // or a value that is no array of characters, reads as no characters. The span is never null, and lies in the array
    // or else in static memory: keep the array alive while using it.
    std::span<const uint16_t> charsIn(const Object* array) const {
        static constexpr uint16_t kNoCharacters[1] = {};
        if (!array || !array->isArray() || array->arrayType() != ArrayType::Char) return {kNoCharacters, 0};
        const int32_t start = loadRelaxed(offset), length = loadRelaxed(count);
        const uint32_t size = array->length;
        if (start < 0 || length < 0 || static_cast<uint32_t>(start) > size
            || static_cast<uint32_t>(length) > size - start) {
            return {kNoCharacters, 0};
        }
        return {array->data<uint16_t>() + start, static_cast<size_t>(length)};
    }
};

// The characters of a string, whose array stays alive and in place for the scope. Empty for a null string.
class StringChars : public std::span<const uint16_t> {
public:
    explicit StringChars(const Object* string)
        : array_(string ? loadRelaxed(JavaString::from(string)->value) : nullptr) {
        span::operator=(string ? JavaString::from(string)->charsIn(array_) : span());
    }
    StringChars(const StringChars&) = delete;
    ~StringChars() { keepAlive(array_); }

    // Null for a string that has no array.
    const Object* array() const { return array_; }

private:
    const Object* array_;
};

// Boolean, Character and the six number classes keep their value in their first field.
struct JavaWrapper : JavaView<JavaWrapper> {
    union {
        int32_t intValue;
        int64_t longValue;
        float floatValue;
        double doubleValue;
    };
};

struct JavaThread : JavaView<JavaThread> {
    Object* name;  // char[]
    int32_t priority;
    uint32_t unused2[2];
    AddressField<ExecEnv> link;  // set while the thread is alive; changes under the thread-queue lock
    int32_t singleStep;
    int32_t daemon;
    int32_t counted;  // in the reusable mode's count of daemons
    int32_t started;
    Object* target;
    Object* group;
    Object* contextClassLoader;
    Object* inheritedAccessControlContext;
    uint32_t unused14[2];
    int64_t stackSize;  // 0 for the default
};

struct JavaThreadGroup : JavaView<JavaThreadGroup> {
    Object* parent;  // a ThreadGroup, null for the system group
    Object* name;    // a String
};
static_assert(sizeof(JavaThread) == sizeof(Object) + 18 * 4);

struct JavaThrowable : JavaView<JavaThrowable> {
    Object* backtrace;
    Object* detailMessage;
    Object* cause;
    Object* stackTrace;
};

struct JavaInvocationTargetException : JavaView<JavaInvocationTargetException> {
    Object* throwableFields[4];
    Object* target;
};
static_assert(offsetof(JavaInvocationTargetException, target) == sizeof(JavaThrowable));

struct JavaStackTraceElement : JavaView<JavaStackTraceElement> {
    Object* declaringClass;  // like the next two, a string or null
    Object* methodName;
    Object* fileName;
    int32_t lineNumber;
};

struct LoaderShadow;

struct JavaClassLoader : JavaView<JavaClassLoader> {
    AddressField<LoaderShadow> shadow;
    Object* parent;
    int32_t resetState;  // the two state words serve the reusable mode
    int32_t wasReset;
    Object* classes;  // a Vector
};

// What Field, Method and Constructor have in common.
struct JavaMember : JavaView<JavaMember> {
    uint32_t unused0;
    int32_t overridesAccess;
    ClassBlock* declaringClass;
    uint32_t unused3;
    int64_t slot;  // index into the declaring class's fields or methods
};
static_assert(sizeof(JavaMember) == sizeof(Object) + 6 * 4);

struct JavaField : JavaMember {
    Object* name;
    ClassBlock* type;
    int32_t modifiers;

    static JavaField* from(Object* object) { return static_cast<JavaField*>(object); }
};

struct JavaMethod : JavaMember {
    Object* name;
    ClassBlock* returnType;
    Object* parameterTypes;
    Object* exceptionTypes;
    int32_t modifiers;

    static JavaMethod* from(Object* object) { return static_cast<JavaMethod*>(object); }
};

struct JavaConstructor : JavaMember {
    Object* parameterTypes;
    Object* exceptionTypes;
    int32_t modifiers;

    static JavaConstructor* from(Object* object) { return static_cast<JavaConstructor*>(object); }
};

struct JavaReference : JavaView<JavaReference> {
    Object* referent;
    Object* queue;
    Object* next;  // links the pending list, whose last element points at itself
};

struct JavaSoftReference : JavaReference {
    uint32_t padding;
    int64_t timestamp;

    static JavaSoftReference* from(Object* object) { return static_cast<JavaSoftReference*>(object); }
};

// An entry of the list of objects that are not finalised yet.
struct JavaFinalizer : JavaReference {
    Object* nextEntry;
    Object* previousEntry;

    static JavaFinalizer* from(Object* object) { return static_cast<JavaFinalizer*>(object); }
};

struct JavaReferenceQueue : JavaView<JavaReferenceQueue> {
    uint32_t unused0;
    Object* head;
};

struct JavaAccessControlContext : JavaView<JavaAccessControlContext> {
    Object* domains;  // ProtectionDomain[] or null
    int32_t isPrivileged;
    Object* privilegedContext;
};

struct JavaAssertionStatusDirectives : JavaView<JavaAssertionStatusDirectives> {
    Object* classes;
    Object* classEnabled;
    Object* packages;
    Object* packageEnabled;
    int32_t deflt;
};
