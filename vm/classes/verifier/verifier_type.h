// What the verifier knows about one stack entry or local variable.
#pragma once

#include <cstdint>

namespace verifier {

enum class Tag : uint8_t {
    Bogus = 0,  // unusable: what remains when two different types meet
    Void = 1,
    Int = 2,
    Float = 3,
    Double = 4,
    DoubleHigh = 5,  // the second local of a double
    Long = 6,
    LongHigh = 7,
    Reference = 9,
    NewObject = 10,  // made by `new`, and not yet initialised
    InitThis = 11,   // `this` in a constructor that has not yet called another
    ReturnAddress = 12,
    Byte = 13,  // these three only as the elements of arrays; boolean counts as byte
    Short = 14,
    Char = 15,
};

class VerifierType {
public:
    static constexpr uint32_t kMaxDimensions = 255;
    static constexpr uint32_t kMaxExtra = 0xFFFF;

    constexpr VerifierType(Tag tag = Tag::Bogus, uint32_t dimensions = 0, uint32_t extra = 0)
        : bits_(static_cast<uint32_t>(tag) | dimensions << 5 | extra << 16) {}

    static constexpr VerifierType null() { return Tag::Reference; }

    constexpr Tag tag() const { return static_cast<Tag>(bits_ & 0x1F); }
    constexpr uint32_t dimensions() const { return bits_ >> 5 & 0x7FF; }

    // For a class, its place in the class table plus one. For a new object, the index of its `new` instruction; for a
    // return address, that of the subroutine's first instruction.
    constexpr uint32_t extra() const { return bits_ >> 16; }
    constexpr uint32_t bits() const { return bits_; }

    constexpr bool operator==(const VerifierType&) const = default;

    constexpr bool is(Tag scalar) const { return tag() == scalar && !isArray(); }
    constexpr bool isArray() const { return dimensions() != 0; }
    constexpr bool isNull() const { return *this == null(); }
    constexpr bool isReference() const { return isArray() || tag() == Tag::Reference; }
    constexpr bool isUninitialized() const { return is(Tag::NewObject) || is(Tag::InitThis); }
    constexpr bool isTwoWords() const { return is(Tag::Long) || is(Tag::Double); }
    constexpr int words() const { return isTwoWords() ? 2 : 1; }

    constexpr VerifierType secondHalf() const { return is(Tag::Long) ? Tag::LongHigh : Tag::DoubleHigh; }
    constexpr VerifierType withDimensions(uint32_t count) const { return {tag(), count, extra()}; }

    // The small integer types are ints everywhere but in arrays.
    constexpr VerifierType widened() const { return !isArray() && tag() >= Tag::Byte ? Tag::Int : *this; }

    // Of an array or of null.
    constexpr VerifierType element() const { return isNull() ? *this : withDimensions(dimensions() - 1).widened(); }

private:
    uint32_t bits_;
};

}  // namespace verifier
