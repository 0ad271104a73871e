// The arena that holds trees and symbols until the compiler ends.
#include "support/arena.h"

#include <memory_resource>

namespace javac {

void* allocateForever(size_t size, size_t alignment) {
    constexpr size_t kFirstBlockSize = 64 * 1024;
    static auto* const arena = new std::pmr::monotonic_buffer_resource(kFirstBlockSize);
    return arena->allocate(size, alignment);
}

}  // namespace javac
