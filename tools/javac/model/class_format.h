// What the reader and the writer of class files have in common.
#pragma once

#include <cstdint>

#include "class_file_format.h"

namespace javac {

constexpr uint32_t kClassFileMagic = 0xCAFEBABE;
// The version that is written, and the newest that is read: those of Java 1.4.
constexpr uint32_t kMajorVersion = 48;

// Counts, indices and lengths are 16-bit throughout the format.
constexpr uint32_t kMaxU2 = 0xFFFF;

}  // namespace javac
