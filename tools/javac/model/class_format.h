#pragma once

// What the reader and the writer of class files have in common.

#include <cstdint>

namespace javac {

constexpr uint32_t kClassFileMagic = 0xCAFEBABE;

// Counts, indices and lengths are 16-bit throughout the format.
constexpr uint32_t kMaxU2 = 0xFFFF;

enum class PoolTag : uint8_t {
    Unused = 0,
    Utf8 = 1,
    Integer = 3,
    Float = 4,
    Long = 5,
    Double = 6,
    Class = 7,
    String = 8,
    Field = 9,
    Method = 10,
    InterfaceMethod = 11,
    NameAndType = 12,
};

}  // namespace javac
