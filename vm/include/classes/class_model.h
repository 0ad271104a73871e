// The in-memory form of classes, methods and fields, read in place by every component and by emitted code.
//
// Every name and signature here is interned in the UTF-8 cache, so two are equal exactly when their pointers are.
// The model has no lock. One thread fills a class before it is published; afterwards bits are only ever added, by
// atomic OR, and each bit is set after the data that it vouches for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "classes/constant_pool.h"
#include "types.h"

struct NameSpace;

// The machine's own bits in the words of the access flags (class_file_format.h).
constexpr uint16_t kAccInlined = 0x1000;        // method: taken in by the trivial-callee inliner
constexpr uint16_t kAccConstantValue = 0x2000;  // field: set from a ConstantValue attribute
constexpr uint16_t kAccCompiled = 0x4000;       // method: has compiled code
constexpr uint16_t kAccMiranda = 0x8000;        // method: stands in for an unimplemented interface method

// The flags that are kept from a class file.
constexpr uint16_t kClassAccessMask = 0x0631;
constexpr uint16_t kMethodAccessMask = 0x0D3F;
constexpr uint16_t kFieldAccessMask = 0x00DF;

// Where a loader's classes and their instances belong in the reusable mode.
enum class LoaderShadowKind : uint8_t { None = 0, Application = 1, Middleware = 2, System = 3 };

enum class ReturnKind : uint16_t { None = 0, Void = 1, Word = 2, Long = 3, Float = 4, Double = 5 };

// A terse signature is an interned byte string: a code per parameter, End, and the code of the return type.
enum class TerseCode : uint8_t {
    Reference = 1,
    Long = 2,
    Double = 3,
    Boolean = 4,
    Byte = 5,
    Short = 6,
    Char = 7,
    Int = 8,
    Float = 9,
    Void = 10,
    End = 11,
};
using TerseSignature = const TerseCode*;

struct ExceptionHandlerEntry {
    uint16_t startPc;
    uint16_t endPc;  // exclusive
    uint16_t handlerPc;
    uint32_t compilerWord;  // a compiler library's own word for its code; the machine leaves it 0
    uint16_t catchType;      // constant-pool index; 0 catches everything
};
static_assert(sizeof(ExceptionHandlerEntry) == 16);

struct LineNumberEntry {
    uint16_t startPc;
    uint16_t line;
};

struct LocalVariableEntry {
    uint16_t startPc;
    uint16_t length;
    uint16_t nameIndex;
    uint16_t signatureIndex;
    uint16_t slot;
};

struct InnerClassEntry {
    uint16_t innerIndex;
    uint16_t outerIndex;  // 0 when the class is not a member
    uint16_t nameIndex;
    uint16_t access;
};

// The binding of one native method.
struct NativeEntry {
    void* reserved;
    void* code;  // null until bound
};

struct FieldBlock {
    ClassBlock* clazz;
    const char* signature;
    const char* name;
    uint16_t access;
    uint16_t internalFlags;
    uint32_t sharedIndex;  // of the class
    // Instance field: byte offset within the object's data. Static field: the address of its slot or, in a shared
    // class, its byte offset within the context's statics; staticAddress() covers both.
    uintptr_t location;

    static constexpr uint16_t kTwoWords = 0x0001;
    static constexpr uint16_t kReference = 0x0002;
    static constexpr uint16_t kExcludedFromPromotion = 0x0004;  // a reset does not follow this static

    bool isPublic() const { return (access & kAccPublic) != 0; }
    bool isStatic() const { return (access & kAccStatic) != 0; }
    bool isFinal() const { return (access & kAccFinal) != 0; }
    bool isVolatile() const { return (access & kAccVolatile) != 0; }
    bool isTwoWords() const { return (internalFlags & kTwoWords) != 0; }
    bool isReference() const { return (internalFlags & kReference) != 0; }
};
static_assert(sizeof(FieldBlock) == 24);

struct MethodBlock {
    ClassBlock* clazz;  // for a miranda method, the class that needed it
    const char* signature;
    const char* name;  // a miranda that hides a non-public implementation has a '+' in front
    uint16_t access;
    uint16_t internalFlags;
    TerseSignature terseSignature;  // null for a miranda method
    union {
        uint8_t* code;
        MethodBlock* mirandaOf;  // the interface method that a miranda stands for
    };
    uint16_t methodTableIndex;  // for an interface's method, its position in the interface
    LoaderShadowKind kind;
    ReturnKind returnKind;
    uint16_t nativeIndex;  // into the class's `nativeEntries`
    uint16_t codeLength;
    uint16_t handlerCount;
    ExceptionHandlerEntry* handlers;
    LineNumberEntry* lineNumbers;  // sorted by start pc
    LocalVariableEntry* localVariables;
    uint32_t lineNumberCount;
    uint32_t localVariableCount;
    void* invoker;      // what every invocation calls; chosen by xeSetInvoker
    uint16_t argsSize;  // words, `this` included
    uint16_t maxStack;
    uint16_t maxLocals;  // never below `argsSize`
    uint16_t exceptionCount;
    uint16_t* exceptions;  // constant-pool indexes of the checked exceptions
    uint32_t inlineInfo;
    uint16_t countdown;  // invocations left until the method counts as hot
    uint32_t shape;      // what a call may do instead of running the method; see engine/callee_shapes.h
    uintptr_t engineWords[8];  // belong to the execution engine and the compiler link

    // Bits of `internalFlags`.
    static constexpr uint16_t kTrusted = 0x0001;  // the class has ClassBlock::kTrusted
    static constexpr uint16_t kTraced = 0x0002;
    static constexpr uint16_t kTraceValues = 0x0004;
    static constexpr uint16_t kOverrides = 0x0008;
    static constexpr uint16_t kTrivialConstructor = 0x0010;  // running it changes nothing in a fresh object
    static constexpr uint16_t kConstructorMustRun = 0x0020;
    static constexpr uint16_t kConstructorHasRun = 0x0040;
    static constexpr uint16_t kTraceTrigger = 0x0080;
    static constexpr uint16_t kInternalNative = 0x0100;

    bool isPublic() const { return (access & kAccPublic) != 0; }
    bool isPrivate() const { return (access & kAccPrivate) != 0; }
    bool isStatic() const { return (access & kAccStatic) != 0; }
    bool isFinal() const { return (access & kAccFinal) != 0; }
    bool isSynchronized() const { return (access & kAccSynchronized) != 0; }
    bool isNative() const { return (access & kAccNative) != 0; }
    bool isAbstract() const { return (access & kAccAbstract) != 0; }
    bool isCompiled() const { return (access & kAccCompiled) != 0; }
    bool isMiranda() const { return (access & kAccMiranda) != 0; }

    // True for <init> and <clinit>.
    bool isInitializer() const { return name[0] == '<'; }

    bool hasInternalFlag(uint16_t bits) const {
        return (__atomic_load_n(&internalFlags, __ATOMIC_RELAXED) & bits) != 0;
    }
    void addInternalFlags(uint16_t bits) { __atomic_fetch_or(&internalFlags, bits, __ATOMIC_SEQ_CST); }
    void clearInternalFlags(uint16_t bits) {
        __atomic_fetch_and(&internalFlags, static_cast<uint16_t>(~bits), __ATOMIC_SEQ_CST);
    }

    // What a method-table slot stands for: the method, a miranda's interface method, or nothing for a '+' miranda.
    MethodBlock* representedMethod() {
        if (!isMiranda()) return this;
        return name[0] == '+' ? nullptr : mirandaOf;
    }

    std::span<ExceptionHandlerEntry> handlerTable() const { return {handlers, handlerCount}; }
};
static_assert(sizeof(MethodBlock) == 116);
static_assert(offsetof(MethodBlock, access) == offsetof(MemberBlock, access));
static_assert(offsetof(FieldBlock, access) == offsetof(MemberBlock, access));

// What the `mptr` of an ordinary object points at.
struct MethodTable {
    char eyecatcher[4];  // "CLMT"
    uint32_t size;       // bytes, this head included
    ClassBlock* clazz;
    MethodBlock* slots[];  // slot 0 is never used

    static constexpr size_t kAlignment = 32;
};
static_assert(sizeof(MethodTable) == 12);

struct InterfaceTableEntry {
    ClassBlock* interface;
    uint16_t* offsets;  // for each method of the interface, the method-table slot of its implementation
};

// Every interface of a class, once for each path that reaches it. An interface's own table starts with itself.
struct InterfaceTable {
    uint32_t count;
    InterfaceTableEntry entries[];

    std::span<const InterfaceTableEntry> all() const { return {entries, count}; }
};

// The words of a class that differ between the machines of the reusable mode. A class with a `sharedIndex` has them
// in a ClassShadow per machine, so reach them through the accessors of classes/class_context.h.
struct ClassContext {
    Object* javaFields[10];  // the instance fields of java/lang/Class; references only
    Object* loader;          // the defining loader; null for the boot loader
    ClassBlock* self;
    ExecEnv* initThread;  // the thread that is running <clinit>
    Object* definerData;  // the signers
    Object* protectionDomain;
    ClassBlock* subclassCache;  // the last class that this one was found to be a subtype of
    ClassBlock* heapClassLink;  // the collector's lists of loaded classes
    uint32_t contextState;
    uint32_t reserved1;
    uint32_t* statics;
    NativeEntry* nativeEntries;
    uint32_t reserved2;

    // Bits of `contextState`.
    static constexpr uint32_t kErroneous = 0x01;  // initialisation failed
    static constexpr uint32_t kInitialized = 0x04;
    static constexpr uint32_t kRegistered = 0x08;       // its loader holds on to it
    static constexpr uint32_t kReinitializable = 0x10;  // to be initialised again at its next use
    static constexpr uint32_t kPoolProcessed = 0x20;
};
static_assert(sizeof(ClassContext) == 22 * 4);

// A machine's mirror of a shared class: a pinned byte array that goes on with the statics and the native entries.
struct ClassShadow {
    uintptr_t mptr;
    uint32_t locknflags;
    ClassContext context;
};

// The initialisation state of a shared class in one machine.
struct ClassShadowRecord {
    uint32_t reserved;
    uint32_t contextState;
    ExecEnv* initThread;
};

// A node of the two per-thread stacks that keep linking and eager resolution from going round in circles.
// A node without a class hides the nodes below it.
struct ClassStackNode {
    ClassBlock* clazz;
    ClassStackNode* next;
};

// Primitive classes have all four bytes, and wrapper classes the type code of what they wrap.
struct PrimitiveInfo {
    uint8_t typeCode;  // as for `newarray`, or kVoidTypeCode
    char signature;
    uint8_t valueSize;
    uint8_t elementSize;

    static constexpr uint8_t kVoidTypeCode = 17;
};

// A class, interface, array class or primitive class. The block is its own java/lang/Class object: it lives in the
// Java heap, and never moves.
struct ClassBlock {
    uintptr_t mptr;
    uint32_t locknflags;
    ClassContext context;
    uint32_t sharedIndex;  // into the machine's class tables; 0 for a class that is not shared
    uint16_t majorVersion;
    uint16_t minorVersion;
    const char* name;       // with slashes
    const char* superName;  // null only for java/lang/Object
    const char* sourceFile;
    ClassBlock* superclass;
    MethodBlock* finalizer;  // null when instances need no finalisation
    MethodBlock* clinit;
    MethodBlock* reinitMethod;
    MethodBlock* tidyUpMethod;
    ConstantPool* constantPool;
    MethodBlock* methods;
    FieldBlock* fields;
    uint16_t* interfaceIndexes;  // constant-pool indexes of the direct interfaces
    MethodTable* methodTable;    // null for an interface
    void* methodTableBlock;      // the allocation that holds the aligned table
    MethodBlock* mirandaMethods;
    Object* javaName;         // the interned dotted name, made on demand
    Object* nameSpaceLoader;  // the loader that stands for the class's name space; usually the defining loader
    const char* packageName;  // null in the unnamed package
    PrimitiveInfo primitiveInfo;
    uint16_t constantPoolCount;
    uint16_t methodCount;
    uint16_t fieldCount;
    uint16_t interfaceCount;
    uint32_t methodTableSize;  // slots, slot 0 included
    uint32_t instanceSize;     // bytes of field data, inherited fields included
    uint16_t staticWords;
    uint16_t nativeCount;
    uint16_t access;
    uint32_t flags;
    uint32_t state;
    Object* definerData2;  // the serialised protection domain of a shared class
    NameSpace* nameSpace;
    InterfaceTable* interfaceTable;
    uint16_t* referenceOffsets;  // byte offset + 1 of each reference field, ending with 0; null when there is none
    void* partsBlock;            // the one allocation for members, statics, bytecode and their tables
    uint32_t hasExcludedFields;
    uint16_t mirandaCount;
    uint16_t innerClassCount;
    InnerClassEntry* innerClasses;
    LoaderShadowKind heapKind;     // where the class lives
    LoaderShadowKind contextKind;  // where its instances go
    uint32_t nameHash;             // of `javaName`; 0 until computed
    uint32_t* initialStatics;
    const char* sourceDebugExtension;
    ClassBlock* arrayClass;  // the class of arrays of this class, once made
    uint32_t reserved[8];
    char eyecatcher[4];  // "CLCB"
    int32_t negativeBodySize;

    // Everything after the object header.
    static constexpr size_t kBodySize = 296;

    // Bits of `flags`.
    static constexpr uint32_t kReferenceClass = 0x0001;  // a java/lang/ref/Reference: the referent is at offset 0
    static constexpr uint32_t kSoftReference = 0x0002;
    static constexpr uint32_t kWeakReference = 0x0004;
    static constexpr uint32_t kPhantomReference = 0x0008;
    static constexpr uint32_t kFinalReference = 0x0010;
    static constexpr uint32_t kReferenceKindMask = 0x001F;
    static constexpr uint32_t kPrimitive = 0x0020;
    static constexpr uint32_t kSystemClass = 0x0040;
    static constexpr uint32_t kPinnedInstances = 0x0080;
    static constexpr uint32_t kNoCardMarks = 0x0100;  // the block lies outside the carded heap
    static constexpr uint32_t kHasResetHook = 0x1000;
    static constexpr uint32_t kDeclaresFinalizer = 0x2000;
    static constexpr uint32_t kTrusted = 0x4000;
    static constexpr uint32_t kKeepsInitialStatics = 0x8000;
    static constexpr uint32_t kNeedsNoInitializer = 0x10000;  // nor does any superclass
    static constexpr uint32_t kSharedStorage = 0x20000;
    static constexpr uint32_t kNoBootstrapInit = 0x40000;
    static constexpr uint32_t kBeingUnloaded = 0x80000;
    static constexpr uint32_t kConstrained = 0x100000;  // some loader constraint has required this class
    static constexpr uint32_t kWithdrawn = 0x200000;    // its definition failed, and its name is free again

    // Bits of `state`.
    static constexpr uint32_t kLinked = 0x01;
    static constexpr uint32_t kSupertypesResolved = 0x02;
    static constexpr uint32_t kVerified = 0x04;
    static constexpr uint32_t kFieldsLaidOut = 0x10;
    static constexpr uint32_t kMethodTableBuilt = 0x20;
    static constexpr uint32_t kInterfaceTableBuilt = 0x40;
    static constexpr uint32_t kPoolResolved = 0x80;

    // An array class describes itself in its constant pool.
    static constexpr size_t kArrayDepthEntry = 1;
    static constexpr size_t kArrayTypeCodeEntry = 2;
    static constexpr size_t kArrayComponentEntry = 3;

    Object* asObject() { return reinterpret_cast<Object*>(this); }
    static ClassBlock* from(Object* classObject) { return reinterpret_cast<ClassBlock*>(classObject); }

    // Readies a newly allocated block.
    void clearBody() {
        __builtin_memset(&context, 0, sizeof(context));
        __builtin_memset(&sharedIndex, 0, kBodySize - sizeof(context));
        __builtin_memcpy(eyecatcher, "CLCB", sizeof(eyecatcher));
        negativeBodySize = -static_cast<int32_t>(kBodySize);
    }

    bool hasFlag(uint32_t bits) const { return (__atomic_load_n(&flags, __ATOMIC_RELAXED) & bits) != 0; }
    void addFlags(uint32_t bits) { __atomic_fetch_or(&flags, bits, __ATOMIC_SEQ_CST); }
    bool hasState(uint32_t bits) const { return (__atomic_load_n(&state, __ATOMIC_ACQUIRE) & bits) != 0; }
    void addState(uint32_t bits) { __atomic_fetch_or(&state, bits, __ATOMIC_SEQ_CST); }

    bool isPublic() const { return (access & kAccPublic) != 0; }
    bool isFinal() const { return (access & kAccFinal) != 0; }
    bool isInterface() const { return (access & kAccInterface) != 0; }
    bool isAbstract() const { return (access & kAccAbstract) != 0; }
    bool isArray() const { return name[0] == '['; }
    bool isPrimitive() const { return hasFlag(kPrimitive); }
    bool isShared() const { return sharedIndex != 0; }
    bool isLinked() const { return hasState(kLinked); }

    bool isInSamePackageAs(const ClassBlock* other) const {
        return nameSpaceLoader == other->nameSpaceLoader && packageName == other->packageName;
    }

    std::span<MethodBlock> declaredMethods() const { return {methods, methodCount}; }
    std::span<FieldBlock> declaredFields() const { return {fields, fieldCount}; }
    std::span<InnerClassEntry> innerClassEntries() const { return {innerClasses, innerClassCount}; }

    // Both are empty until the class is prepared.
    std::span<MethodBlock* const> virtualMethods() const {
        if (!methodTable || methodTableSize == 0) return {};
        return {methodTable->slots + 1, methodTableSize - 1};
    }
    std::span<const InterfaceTableEntry> allInterfaces() const {
        return interfaceTable ? interfaceTable->all() : std::span<const InterfaceTableEntry>();
    }

    // Valid once the supertypes are resolved.
    ClassBlock* directInterface(size_t position) const { return constantPool->entry(interfaceIndexes[position]).clazz; }

    // Of an array class: its dimensions, the type code of its innermost elements (2 for references), and the class
    // with one dimension less, which is null for a one-dimensional array of a primitive type.
    uint32_t arrayDepth() const { return constantPool->entry(kArrayDepthEntry).bits; }
    uint32_t arrayTypeCode() const { return constantPool->entry(kArrayTypeCodeEntry).bits; }
    ClassBlock* arrayComponent() const { return constantPool->entry(kArrayComponentEntry).clazz; }
};
static_assert(sizeof(ClassBlock) == offsetof(ClassBlock, context) + ClassBlock::kBodySize);
static_assert(offsetof(ClassBlock, context) == offsetof(ClassShadow, context));
