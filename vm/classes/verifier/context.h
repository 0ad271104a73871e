// The verification of one class.
//
// Each method is cut into instructions whose operands are checked (code_scan.cpp). A data flow then computes the types
// on the stack and in the locals before every reachable instruction, checking each against them (data_flow.cpp), and
// joining them where paths meet until nothing changes (state_merge.cpp).
//
// An error makes its exception pending and jumps back to the entry. All memory belongs to the context, which lies
// outside that jump; nothing else that is live during verification may have a destructor.
#pragma once

#include <csetjmp>
#include <memory>
#include <span>

#include "classes/class_model.h"
#include "support/host_memory.h"
#include "verifier_type.h"

namespace verifier {

// Memory that is given back all at once.
class VerifierHeap : NonCopyable {
    struct Segment;

public:
    static constexpr size_t kSegmentSize = 100'000;

    ~VerifierHeap();

    // Null when the host has no more.
    void* allocate(uint64_t size);
    // Keeps the segments for reuse.
    void reset();

    // Where the next allocation begins, so that what follows can be given back.
    struct Mark {
        Segment* segment;
        size_t used;
    };
    Mark mark() const;
    void release(Mark mark);

private:
    Segment* used_ = nullptr;  // the one being carved comes first
    Segment* spare_ = nullptr;
};

// A field or method that the constant pool names.
struct MemberRecord {
    const char* name;
    const char* signature;
    VerifierType classType;
    VerifierType type;  // of the field, or of the method's result
    std::span<const VerifierType> arguments;
    uint32_t argumentWords;
};

// What a constant-pool entry means to the verifier.
struct PoolView {
    VerifierType type;
    const MemberRecord* member;
};

class VerifierContext : NonCopyable {
public:
    VerifierContext(ExecEnv* thread, ClassBlock* verified) : ee(thread), clazz(verified) {}

    ExecEnv* const ee;
    ClassBlock* const clazz;
    const FieldBlock* field = nullptr;  // the member that messages name
    const MethodBlock* method = nullptr;
    std::jmp_buf exit;

    VerifierType objectType;
    VerifierType stringType;
    VerifierType throwableType;
    VerifierType currentType;
    VerifierType superType;  // null for java/lang/Object

    [[noreturn, gnu::format(printf, 2, 3)]] void clVerifyError(const char* format, ...);
    [[noreturn]] void outOfMemory(const char* message);

    // ---- Memory. What a method allocates lasts until the next one begins. ----

    void beginMethod(const MethodBlock& next);

    // For work whose results may not be kept: what was allocated since the mark is given back.
    VerifierHeap::Mark mark() const { return methodHeap_.mark(); }
    void release(VerifierHeap::Mark mark) { methodHeap_.release(mark); }

    template <typename T>
    std::span<T> allocate(size_t count) {
        return allocHeap<T>(methodHeap_, count);
    }

    // A copy that is at least `size` long.
    template <typename T>
    std::span<T> copy(std::span<const T> items, size_t size = 0) {
        std::span<T> result = allocate<T>(size > items.size() ? size : items.size());
        std::uninitialized_copy(items.begin(), items.end(), result.begin());
        return result;
    }

    // ---- Types (type_system.cpp) ----

    void initializeClassCache();
    VerifierType clVerifierClassToType(ClassBlock* block);
    VerifierType clVerifierClassNameToType(const char* name, uint16_t poolIndex = 0);
    // May load the class.
    ClassBlock* clVerifierTypeToClass(VerifierType type);
    // Takes one type off the front of `signature`.
    VerifierType clVerifierSignatureToType(const char*& signature);
    // Sets the arguments and the result from the record's signature.
    void clVerifierParseMethodSignature(MemberRecord& record);

    // The most precise type that covers both; bogus if there is none.
    VerifierType join(VerifierType a, VerifierType b) { return a == b ? a : clVerifierMergeTypes(a, b, false); }
    bool clVerifierIsAssignable(VerifierType value, VerifierType target) {
        return value == target || clVerifierMergeTypes(value, target, true) == target;
    }
    // Whether a superclass of the verified class has the type's name.
    bool clVerifierIsSuperclass(VerifierType type) const;

    // ---- The constant pool (pool_view.cpp) ----

    void initializeCPTable();
    const PoolView& clVerifierCheckConstant(uint32_t index, std::initializer_list<ConstantTag> allowed);
    void clVerifierPreresolveMembers();

private:
    struct ClassEntry {
        const char* name;
        ClassBlock* block;   // null until it is known
        uint16_t poolIndex;  // of the entry that first named the class, or 0
        bool foundByName;    // false for a class that this loader may know another one under the name of
    };

    // A request larger than a segment gets a block of its own, and its own message when there is none.
    template <typename T>
    std::span<T> allocHeap(VerifierHeap& heap, size_t count, const char* message = nullptr) {
        uint64_t size = uint64_t{count} * sizeof(T);
        auto* items = static_cast<T*>(heap.allocate(size));
        if (!items && !message) {
            message = size > VerifierHeap::kSegmentSize ? "JVMCL053: Cannot allocate memory in allocHeap for heap segment"
                                                        : "JVMCL054: Cannot allocate memory in allocHeap for heap segment";
        }
        if (!items) outOfMemory(message);
        std::uninitialized_value_construct_n(items, count);
        return {items, count};
    }

    ClassEntry* findByName(const char* name) const;
    VerifierType addClass(ClassEntry entry);
    VerifierType typeOf(const ClassEntry& entry) const;
    VerifierType visibleClassToType(ClassBlock* block);
    void constrainWellKnownTypes();
    VerifierType wellKnownType(ClassBlock* block, const char* name);
    ClassBlock* findLinkedClass(const char* name);
    ClassBlock* loadClass(const char* name);
    void preresolveClass(const ClassEntry& entry);
    VerifierType elementToType(const char*& signature);

    VerifierType clVerifierMergeTypes(VerifierType a, VerifierType b, bool forAssignment);
    VerifierType mergeArrays(VerifierType a, VerifierType b, bool forAssignment);
    VerifierType mergeClasses(VerifierType a, VerifierType b, bool forAssignment);
    bool isArrayInterface(VerifierType type) const { return type == cloneableType_ || type == serializableType_; }

    VerifierType viewConstant(uint16_t index);
    const MemberRecord* viewMember(uint16_t index);
    MemberBlock* findAccessibleMember(ConstantTag tag, ConstantPoolEntry reference);

    VerifierHeap classHeap_;
    VerifierHeap methodHeap_;
    HostVector<ClassEntry> classes_;
    std::span<PoolView> poolView_;
    VerifierType cloneableType_;
    VerifierType serializableType_;
};

}  // namespace verifier
