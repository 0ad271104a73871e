// The few routines of the C library that the sources use and the Windows runtime lacks, with their usual meaning.
// The Windows form's compilations include this first.
#pragma once

#ifdef __cplusplus
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#define C_LIBRARY_INLINE inline
#else
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#define C_LIBRARY_INLINE static inline
#endif

// What a descriptor of ours is opened as: not inherited by the programs that the process starts, and without the
// runtime's translation of line ends, which the files that the machine writes must not have.
#include <fcntl.h>
#define O_CLOEXEC (_O_NOINHERIT | _O_BINARY)
// The runtime cannot open a file for writing through to the disk.
#define O_SYNC 0

C_LIBRARY_INLINE char* stpcpy(char* destination, const char* source) {
    const size_t length = strlen(source);
    memcpy(destination, source, length + 1);
    return destination + length;
}

C_LIBRARY_INLINE char* strsep(char** rest, const char* delimiters) {
    char* token = *rest;
    if (token == NULL) return NULL;
    char* end = token + strcspn(token, delimiters);
    if (*end == '\0') {
        *rest = NULL;
    } else {
        *end = '\0';
        *rest = end + 1;
    }
    return token;
}

C_LIBRARY_INLINE struct tm* localtime_r(const time_t* time, struct tm* result) {
    return localtime_s(result, time) == 0 ? result : NULL;
}

C_LIBRARY_INLINE struct tm* gmtime_r(const time_t* time, struct tm* result) {
    return gmtime_s(result, time) == 0 ? result : NULL;
}

C_LIBRARY_INLINE char* ctime_r(const time_t* time, char* buffer) {
    return ctime_s(buffer, 26, time) == 0 ? buffer : NULL;
}

C_LIBRARY_INLINE void* reallocarray(void* block, size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return NULL;
    }
    return realloc(block, count * size);
}

#ifdef __cplusplus
#include <direct.h>
#include <io.h>
#include <process.h>

// The runtime's mkdir takes no permissions, which the system does not have in that form.
inline int mkdir(const char* path, int) { return _mkdir(path); }
#endif

#ifndef NAME_MAX
#define NAME_MAX 255
#endif

#define flockfile _lock_file
#define funlockfile _unlock_file

// Calls here are not interrupted by signals.
#define TEMP_FAILURE_RETRY(expression) (expression)
#define O_NONBLOCK 0
#define strerrordesc_np strerror

#undef C_LIBRARY_INLINE
