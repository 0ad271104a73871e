// The library table.
#ifdef _WIN32
#include <windows.h>

#include "win32/wide_path.h"
#else
#include <dlfcn.h>
#endif

#include <cstdio>
#include <cstring>

#include "tables.h"

namespace host {
namespace {

// A name cut short could be that of another library.
void sysBuildLibName(char* buffer, int size, const char* directory, const char* name) {
    if (size <= 0) return;
    if (directory == nullptr) directory = "";
#ifdef _WIN32
    const int length = snprintf(buffer, size, "%s%s%s.dll", directory, *directory != '\0' ? "\\" : "", name);
#else
    const int length = snprintf(buffer, size, "%s%slib%s.so", directory, *directory != '\0' ? "/" : "", name);
#endif
    if (length < 0 || length >= size) buffer[0] = '\0';
}

#ifdef _WIN32
// A stdcall function with N bytes of arguments is exported as _Name@N by some compilers, as Name@N by others, and
// under its plain name when its library says so. Variant 1 is the plain name, for callers that want that alone.
int sysBuildFunName(char* name, int size, int argumentWords, int variant) {
    switch (variant) {
        case 0:
        case 2: {
            char decorated[1024];
            const int length =
                snprintf(decorated, sizeof decorated, "%s%s@%d", variant == 0 ? "_" : "", name, argumentWords * 4);
            if (length < 0 || length >= size || length >= static_cast<int>(sizeof decorated)) return 0;
            memcpy(name, decorated, length + 1);
            return 1;
        }
        case 1: return 1;
        default: return 0;
    }
}

void describeLastError(char* error, int errorSize, DWORD code) {
    if (errorSize <= 0) return;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        error, errorSize, nullptr);
    if (length == 0) snprintf(error, errorSize, "error %lu", code);
    for (DWORD end = length; end > 0 && (error[end - 1] == '\n' || error[end - 1] == '\r'); end--) error[end - 1] = 0;
}

// To the system an empty path means the program itself, and a failing library must not bring up a dialog box.
void* sysLoadLibrary(const char* path, char* error, int errorSize) {
    const bool named = path != nullptr && *path != '\0';
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const WidePath wide(named ? path : "");
    HMODULE library = named && wide.valid ? LoadLibraryW(wide.text) : nullptr;
    const DWORD code = GetLastError();
    SetErrorMode(previousMode);
    if (library == nullptr) {
        if (named) {
            describeLastError(error, errorSize, code);
        } else if (errorSize > 0) {
            snprintf(error, errorSize, "%s", "the library's name is empty or too long");
        }
    }
    return library;
}

void sysUnloadLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

void* sysFindLibraryEntry(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

#else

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

void sysUnloadLibrary(void* library) { dlclose(library); }

void* sysFindLibraryEntry(void* library, const char* name) { return dlsym(library, name); }

#endif

}  // namespace

HpiLibraryTable libraryTable = {
    .sysBuildLibName = sysBuildLibName,
    .sysBuildFunName = sysBuildFunName,
    .sysLoadLibrary = sysLoadLibrary,
    .sysUnloadLibrary = sysUnloadLibrary,
    .sysFindLibraryEntry = sysFindLibraryEntry,
};

}  // namespace host
