// The constant pool of a loaded class. Symbolic entries are resolved in place.
//
//      ConstantPoolHeader | entry 0 | entry 1 ... entry n-1 | tag 0 ... tag n-1
//                           ^ a ConstantPool* points here; entry 0 holds the address of tag 0
//
// A symbolic entry has bit 0 set until it is replaced by an (aligned) pointer. A resolver stores the value first and
// marks the tag afterwards, so a marked tag promises a final value, while an unmarked tag promises nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "class_file_format.h"
#include "support/basics.h"
#include "types.h"

struct ConstantPool;

constexpr bool isMemberReference(ConstantTag tag) {
    return tag == ConstantTag::Fieldref || tag == ConstantTag::Methodref || tag == ConstantTag::InterfaceMethodref;
}

// The entries that start out symbolic and are resolved in place.
constexpr bool isSymbolic(ConstantTag tag) {
    return tag == ConstantTag::Class || tag == ConstantTag::String || isMemberReference(tag);
}

// What a FieldBlock and a MethodBlock both begin with.
struct MemberBlock {
    ClassBlock* clazz;
    const char* signature;
    const char* name;
    uint16_t access;
};

// A Long or Double takes two entries, low word first.
union ConstantPoolEntry {
    uint32_t bits;
    int32_t intValue;
    const char* utf8;
    ClassBlock* clazz;
    Object* string;
    FieldBlock* field;
    MethodBlock* method;
    MemberBlock* member;

    static constexpr uint32_t kUnresolved = 1;
    static constexpr uint32_t kMaxClassSlot = 0x7FFF;

    // An unresolved Class or String entry.
    static ConstantPoolEntry symbol(uint32_t utf8Index) { return {utf8Index << 16 | kUnresolved}; }
    // An unresolved Fieldref, Methodref or InterfaceMethodref entry.
    static ConstantPoolEntry memberRef(uint32_t nameAndTypeIndex, uint32_t classSlot) {
        return {nameAndTypeIndex << 16 | classSlot << 1 | kUnresolved};
    }

    // Meaningful for Class, String and member entries only.
    bool isUnresolved() const { return (bits & kUnresolved) != 0; }

    // Of an unresolved Class or String entry.
    uint16_t utf8Index() const { return static_cast<uint16_t>(bits >> 16); }
    // Of an unresolved member entry; ConstantPool::classIndexOf turns the slot into an index.
    uint16_t nameAndTypeIndex() const { return static_cast<uint16_t>(bits >> 16); }
    uint16_t classSlot() const { return static_cast<uint16_t>(bits >> 1 & kMaxClassSlot); }
    // Of a NameAndType entry.
    uint16_t nameIndex() const { return static_cast<uint16_t>(bits >> 16); }
    uint16_t signatureIndex() const { return static_cast<uint16_t>(bits); }
};
static_assert(sizeof(ConstantPoolEntry) == 4);

// The start of the pool's allocation.
struct ConstantPoolHeader {
    ClassBlock* owner;
    uint16_t* classIndexes;  // the indexes of all Class entries, or null when class slots are plain indexes
    uint32_t classCount;

    // A pool with a Class entry above this index has a `classIndexes` table.
    static constexpr uint32_t kMaxDirectClassIndex = 4095;

    ConstantPool* pool() { return reinterpret_cast<ConstantPool*>(this + 1); }
};
static_assert(sizeof(ConstantPoolHeader) == 12);

struct ConstantPool {
    uint8_t* tags;

    static constexpr uint8_t kResolved = 0x80;
    static constexpr uint8_t kTagMask = 0x7F;

    // Bytes to allocate, zero-filled, for a pool of `count` entries.
    static constexpr size_t allocationSize(size_t count) {
        return roundUp(sizeof(ConstantPoolHeader) + count * sizeof(ConstantPoolEntry)) + roundUp(count);
    }

    // Lays a pool out in such an allocation.
    static ConstantPool* create(void* storage, ClassBlock* owner, size_t count) {
        auto* header = static_cast<ConstantPoolHeader*>(storage);
        header->owner = owner;
        ConstantPool* pool = header->pool();
        pool->tags = reinterpret_cast<uint8_t*>(&pool->entry(count));
        pool->tags[0] = kResolved;
        return pool;
    }

    ConstantPoolHeader* header() { return reinterpret_cast<ConstantPoolHeader*>(this) - 1; }
    const ConstantPoolHeader* header() const { return reinterpret_cast<const ConstantPoolHeader*>(this) - 1; }

    ConstantPoolEntry& entry(size_t index) { return reinterpret_cast<ConstantPoolEntry*>(this)[index]; }
    const ConstantPoolEntry& entry(size_t index) const {
        return reinterpret_cast<const ConstantPoolEntry*>(this)[index];
    }

    // One consistent copy of an entry that another thread may be resolving. Test and decode the copy, never the entry.
    ConstantPoolEntry load(size_t index) const { return {__atomic_load_n(&entry(index).bits, __ATOMIC_ACQUIRE)}; }

    ConstantTag tag(size_t index) const { return static_cast<ConstantTag>(tags[index] & kTagMask); }
    bool isResolved(size_t index) const { return (__atomic_load_n(&tags[index], __ATOMIC_ACQUIRE) & kResolved) != 0; }

    void setUnresolved(size_t index, ConstantTag kind, ConstantPoolEntry value) {
        entry(index) = value;
        __atomic_store_n(&tags[index], static_cast<uint8_t>(kind), __ATOMIC_RELEASE);
    }

    void setResolved(size_t index, ConstantTag kind, ConstantPoolEntry value) {
        VM_ASSERT(!isSymbolic(kind) || !value.isUnresolved());  // a marked tag promises a final value
        __atomic_store_n(&entry(index).bits, value.bits, __ATOMIC_RELEASE);
        __atomic_store_n(&tags[index], static_cast<uint8_t>(static_cast<uint8_t>(kind) | kResolved), __ATOMIC_RELEASE);
    }

    // Replaces a symbolic entry by its final value.
    void resolve(size_t index, ConstantPoolEntry value) { setResolved(index, tag(index), value); }

    // For an entry whose value another thread has stored already.
    void markResolved(size_t index) {
        VM_ASSERT(!isSymbolic(tag(index)) || !load(index).isUnresolved());  // the value comes before the tag
        __atomic_fetch_or(&tags[index], kResolved, __ATOMIC_RELEASE);
    }

    const char* utf8(size_t index) const { return entry(index).utf8; }

    // The index of the Class entry that an unresolved member entry names.
    uint16_t classIndexOf(ConstantPoolEntry memberRef) const {
        const uint16_t* table = header()->classIndexes;
        return table != nullptr ? table[memberRef.classSlot()] : memberRef.classSlot();
    }
    const char* memberNameOf(ConstantPoolEntry memberRef) const {
        return utf8(entry(memberRef.nameAndTypeIndex()).nameIndex());
    }
    const char* memberSignatureOf(ConstantPoolEntry memberRef) const {
        return utf8(entry(memberRef.nameAndTypeIndex()).signatureIndex());
    }

private:
    static constexpr size_t roundUp(size_t size) { return (size + 7) & ~size_t{7}; }
};
