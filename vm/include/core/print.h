// Formatted printing. Every message of the machine goes through here, so that the launcher's hook sees it.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "jvm.h"

// The C library's conversions, but "%p" is eight upper-case hex digits. Prints whole messages under the IO lock.
[[gnu::format(printf, 2, 3)]] int jio_fprintf(FILE* stream, const char* format, ...);
[[gnu::format(printf, 1, 2)]] int jio_printf(const char* format, ...);

// The small bounded formatter of jio_vsnprintf (see jvm.h): no floating point, no 64-bit values, no "*".
[[gnu::format(printf, 3, 4)]] int jio_snprintf(char* buffer, size_t size, const char* format, ...);

// Set once the hooks are with execution management; before that, nothing takes the IO lock.
extern bool jioLockReady;
