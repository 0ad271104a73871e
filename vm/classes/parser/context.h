// One parse of one class file.
//
// The parser reads the header and the constant pool, then goes over the rest twice: first to check it and to count
// what the class needs, and then, after one allocation for all of that, to store it. The bytes are the caller's and
// could change in between, so the second pass is bounded by the allocation as both are by the end of the file.
//
// An error makes its exception pending and jumps back to the entry, which frees the class. No reader ever returns a
// failure; in exchange, nothing that is live during a read may have a destructor.
#pragma once

#include <csetjmp>
#include <span>

#include "classes/class_model.h"

class ClassFileContext {
public:
    ClassFileContext(ExecEnv* thread, std::span<const uint8_t> bytes)
        : ee(thread), cursor_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    ExecEnv* const ee;
    const char* expectedName = nullptr;
    ClassBlock* classBlock = nullptr;  // under construction; null until allocated
    uint32_t sharedIndex = 0;
    bool relaxCheck = false;  // skip the cross-checks of the pool, and those of modifiers, signatures and names
    bool relaxNames = false;  // skip the checks of names and of trailing bytes
    std::jmp_buf errorJump;

    // Every read of the file comes down to this.
    std::span<const uint8_t> clReadBytes(size_t count) {
        if (count > remaining()) clFormatError("Truncated class file");
        cursor_ += count;
        return {cursor_ - count, count};
    }

    uint8_t clReadU1() { return clReadBytes(1)[0]; }

    uint16_t clReadU2() {
        auto bytes = clReadBytes(2);
        return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    }

    uint32_t clReadU4() {
        uint32_t high = clReadU2();
        return high << 16 | clReadU2();
    }

    void skip(size_t count) { clReadBytes(count); }

    size_t remaining() const { return static_cast<size_t>(end_ - cursor_); }
    const uint8_t* position() const { return cursor_; }
    void rewindTo(const uint8_t* earlier) { cursor_ = earlier; }

    // Whether exactly `length` bytes have been read since `start`.
    bool hasReadExactly(const uint8_t* start, uint32_t length) const {
        return static_cast<size_t>(cursor_ - start) == length;
    }

    ConstantPool& pool() const { return *classBlock->constantPool; }

    bool isEntry(uint32_t index, ConstantTag tag) const {
        return index != 0 && index < classBlock->constantPoolCount && pool().tag(index) == tag;
    }

    const char* clGetUTF8Entry(uint32_t index) {
        if (!isEntry(index, ConstantTag::Utf8)) clFormatError("Illegal constant pool index");
        return pool().utf8(index);
    }

    const char* clReadUTF8Index() { return clGetUTF8Entry(clReadU2()); }
    const char* clGetClassEntryName(uint32_t index);

    // Calls `visit(name, length)` at the body of each attribute; it must read that body, or answer false to skip it.
    template <typename Visitor>
    void readAttributes(Visitor visit) {
        for (uint32_t count = clReadU2(); count > 0; count--) {
            const char* name = clReadUTF8Index();
            uint32_t length = clReadU4();
            if (!visit(name, length)) skip(length);
        }
    }

    // Attributes of which nothing is kept still need names from the pool.
    void clSkipAttributes() {
        readAttributes([](const char*, uint32_t) { return false; });
    }

    const char* intern(std::span<const uint8_t> text);
    void* allocate(uint64_t size);

    [[noreturn, gnu::format(printf, 2, 3)]] void clFormatError(const char* format, ...);
    [[noreturn]] void clWrongNameError(const char* found);
    [[noreturn]] void clUnsupportedVersionError();
    [[noreturn]] void clLoadContextOutOfMemory();
    // Leaves the parse with the exception that is already pending.
    [[noreturn]] void clLoadContextThrow() { std::longjmp(errorJump, 1); }

private:
    [[noreturn]] void fail(const char* errorClass, const char* message);

    const uint8_t* cursor_;
    const uint8_t* const end_;
};

// How much of each part a class has. A hostile file can claim more than 32 bits hold.
struct PartCounts {
    uint64_t fields;
    uint64_t methods;
    uint64_t nativeMethods;
    uint64_t interfaces;
    uint64_t staticWords;
    uint64_t innerClasses;
    uint64_t codeBytes;  // with the history maps
    uint64_t exceptions;
    uint64_t handlers;
    uint64_t lineNumbers;
    uint64_t localVariables;
    uint64_t sourceDebugBytes;  // with a terminator
};

// The stages, in their order.
void clReadConstantPool(ClassFileContext& context);
PartCounts clCountClassParts(ClassFileContext& context);
void clReadClassParts(ClassFileContext& context, const PartCounts& counts);
