// Java objects as they lie in a heap.
//
//     chunk      reference (Object*)        data
//     |          |                          |
//     +----------+----------+---------------+--------------------------+------------+
//     |  olink   |   mptr   |  locknflags   |  fields or elements ...  | saved hash |
//     +----------+----------+---------------+--------------------------+------------+
//
// References and data are 8-byte aligned, so chunks start at 4 modulo 8. An array of references has one more word
// after its elements, in which its creator stores the element class. The saved hash exists only in an object that was
// moved after its identity hash had been taken.
//
// A thread can be stopped for a collection at any instruction. A word in its registers or on its stack keeps an object
// alive, and in place, only if it equals the reference or the address of the data.
#pragma once

#include <cstddef>
#include <cstdint>

#include "class_file_format.h"
#include "types.h"

// Element types, as `newarray` and the class loader number them.
enum class ArrayType : uint8_t {
    None = 0,             // an instance
    ReferenceInScan = 1,  // an array of references that the marker has partly scanned; never seen outside a collection
    Reference = 2,
    Boolean = static_cast<uint8_t>(NewArrayType::Boolean),
    Char = static_cast<uint8_t>(NewArrayType::Char),
    Float = static_cast<uint8_t>(NewArrayType::Float),
    Double = static_cast<uint8_t>(NewArrayType::Double),
    Byte = static_cast<uint8_t>(NewArrayType::Byte),
    Short = static_cast<uint8_t>(NewArrayType::Short),
    Int = static_cast<uint8_t>(NewArrayType::Int),
    Long = static_cast<uint8_t>(NewArrayType::Long),
};

constexpr uint32_t kObjectAlignment = 8;
constexpr uint32_t kMaxChunkSize = 0x3FFFFFF8;
constexpr uint32_t kMaxArrayLength = (1u << 28) - 1;

// The first three words of a chunk. While other threads run, `olink` is changed only by atomic operations.
struct ObjectHeader {
    uint32_t olink;       // chunk size and collector bits
    uintptr_t mptr;       // method table, or an array's length; a reference points here
    uint32_t locknflags;  // lock word above, type flags below

    // olink
    static constexpr uint32_t kMultiPinned = 1u << 0;  // outside a compaction: pinned by several holders
    static constexpr uint32_t kThreaded = 1u << 0;     // during a compaction: `mptr` heads a chain of references
    static constexpr uint32_t kUnmovable = 1u << 1;    // stays in place during the next compaction
    static constexpr uint32_t kPinned = 1u << 2;
    static constexpr uint32_t kSizeMask = kMaxChunkSize;
    static constexpr uint32_t kContended = 1u << 30;  // a thread waits for the flat lock
    static constexpr uint32_t kHashed = 1u << 31;     // the identity hash was taken at the present address

    // locknflags
    static constexpr uint32_t kArrayFlag = 1u << 1;
    static constexpr uint32_t kHashSavedFlag = 1u << 2;  // never copy this flag to a clone
    static constexpr uint32_t kTypeShift = 3;
    static constexpr uint32_t kTypeMask = 31u << kTypeShift;
    static constexpr uint32_t kFlagsMask = 0xFF;

    uint32_t chunkSize() const { return olink & kSizeMask; }
    bool isPinned() const { return (olink & kPinned) != 0; }
    Object* object() { return reinterpret_cast<Object*>(&mptr); }
};
static_assert(sizeof(ObjectHeader) == 12);

// What a reference points at: the header without its first word. Views of particular classes derive from it.
struct Object {
    union {
        uintptr_t mptr;
        MethodTable* methodTable;  // of an instance
        uint32_t length;           // of an array
    };
    uint32_t locknflags;

    ObjectHeader* header() const {
        return reinterpret_cast<ObjectHeader*>(reinterpret_cast<uintptr_t>(this) - offsetof(ObjectHeader, mptr));
    }

    bool isArray() const { return (locknflags & ObjectHeader::kArrayFlag) != 0; }
    bool isReferenceArray() const { return arrayType() == ArrayType::Reference; }
    ArrayType arrayType() const {
        return static_cast<ArrayType>((locknflags & ObjectHeader::kTypeMask) >> ObjectHeader::kTypeShift);
    }

    // The first field or element.
    template <typename T = uint8_t>
    T* data() const {
        return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(this) + sizeof(Object));
    }

    // The field that lies `offset` bytes into the data.
    template <typename T>
    T& fieldAt(uint32_t offset) const {
        return *reinterpret_cast<T*>(data() + offset);
    }

    // Of an array of references.
    Object** references() const { return data<Object*>(); }
    ClassBlock*& elementClass() const { return data<ClassBlock*>()[length]; }

    static Object* fromData(const void* data) {
        return reinterpret_cast<Object*>(reinterpret_cast<uintptr_t>(data) - sizeof(Object));
    }
};
static_assert(sizeof(Object) == 8);

// The chunk that holds an object with this much data.
constexpr uint32_t chunkSizeFor(uint32_t dataBytes) {
    return (dataBytes + sizeof(ObjectHeader) + kObjectAlignment - 1) & ~(kObjectAlignment - 1);
}

// The `locknflags` of a new object.
constexpr uint32_t typeFlagsFor(ArrayType type) {
    if (type == ArrayType::None) return 0;
    return static_cast<uint32_t>(type) << ObjectHeader::kTypeShift | ObjectHeader::kArrayFlag;
}

constexpr uint32_t elementSizeOf(ArrayType type) {
    return type == ArrayType::Reference ? sizeof(Object*) : 1u << (static_cast<uint32_t>(type) & 3);
}

// The data of an array, with the element-class word of an array of references.
constexpr uint32_t arrayStorageSize(ArrayType type, uint32_t length) {
    return length * elementSizeOf(type) + (type == ArrayType::Reference ? sizeof(ClassBlock*) : 0);
}

// ---- The write barrier ----

// One card covers 512 bytes of heap. A store dirties the card of the holder's reference, not that of the slot.
constexpr uint32_t kCardShift = 9;
constexpr uint32_t kCardSize = 1u << kCardShift;
constexpr uint8_t kCardClean = 0;
constexpr uint8_t kCardDirty = 1;

// What `stWriteBarrierNeeded` answers. It is settled by `stInit`: the machine is resettable or marks concurrently.
extern bool stBarrierEnabled;

// The barrier without its first test: cross-heap check, store, and the card mark unless the value is null.
void stStoreWithBarrier(ExecEnv* ee, Object* holder, Object** slot, Object* value);

// Dirties the holder's card; for stores of many references at once.
void stMarkCard(ExecEnv* ee, const Object* holder);

// Every store of a reference into an object, an array or a class block goes through here.
inline void storeReference(ExecEnv* ee, Object* holder, Object** slot, Object* value) {
    if (stBarrierEnabled) [[unlikely]] {
        stStoreWithBarrier(ee, holder, slot, value);
    } else {
        *slot = value;
    }
}
