// What the reader and the writer of class files have in common.
#pragma once

#include <cstdint>

#include "class_file_format.h"

namespace javac {

constexpr uint32_t kClassFileMagic = 0xCAFEBABE;

// Counts, indices and lengths are 16-bit throughout the format.
constexpr uint32_t kMaxU2 = 0xFFFF;

}  // namespace javac
