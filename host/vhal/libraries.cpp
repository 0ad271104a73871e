// The library table.
#include <dlfcn.h>

#include <cstdio>

#include "tables.h"

namespace host {
namespace {

// A name cut short could be that of another library.
void sysBuildLibName(char* buffer, int size, const char* directory, const char* name) {
    if (size <= 0) return;
    if (directory == nullptr) directory = "";
    const int length = snprintf(buffer, size, "%s%slib%s.so", directory, *directory != '\0' ? "/" : "", name);
    if (length < 0 || length >= size) buffer[0] = '\0';
}

// Names are not decorated on this platform, but callers that want a decorated one ask for variant 1 alone.
int sysBuildFunName(char*, int, int, int variant) { return variant == 0 || variant == 1; }

// To the system an empty path means the program itself.
void* sysLoadLibrary(const char* path, char* error, int errorSize) {
    const bool named = path != nullptr && *path != '\0';
    void* library = named ? dlopen(path, RTLD_LAZY) : nullptr;
    if (library == nullptr && errorSize > 0) {
        const char* reason = named ? dlerror() : "the library's name is empty or too long";
        snprintf(error, errorSize, "%s", reason ? reason : "unknown error");
    }
    return library;
}

}  // namespace

HpiLibraryTable libraryTable = {
    .sysBuildLibName = sysBuildLibName,
    .sysBuildFunName = sysBuildFunName,
    .sysLoadLibrary = sysLoadLibrary,
    .sysUnloadLibrary = [](void* library) { dlclose(library); },
    .sysFindLibraryEntry = [](void* library, const char* name) { return dlsym(library, name); },
};

}  // namespace host
