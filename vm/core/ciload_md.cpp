// The dynamic loader on Linux.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include "core/environment.h"
#include "operating_system.h"

namespace ci {

void findMachineLibrary(PlatformText& path) {
    Dl_info library;
    if (!dladdr(reinterpret_cast<void*>(findMachineLibrary), &library)) return;
    char resolved[kMaxPathLength];
    path << (realpath(library.dli_fname, resolved) ? resolved : library.dli_fname);
}

void findLauncher(PlatformText& path) {
    char target[kMaxPathLength];
    ssize_t length = readlink("/proc/self/exe", target, sizeof(target));
    if (length > 0) path << std::string_view(target, length);
}

void appendSystemLibraryPath(PlatformText& path) {
    const char* userPath = ciEnvironmentValue(EnvironmentVariable::LibraryPath);
    if (!isEmpty(userPath)) path << ':' << userPath;
    path << ":/usr/lib32:/usr/lib/i386-linux-gnu:/usr/lib:/lib";
}

void* loadPlatformLibrary(const char* path) { return dlopen(path, RTLD_LAZY); }

void* findPlatformSymbol(void* library, const char* name) { return dlsym(library, name); }

const char* lastLoaderError() {
    const char* error = dlerror();
    return error ? error : "unknown error";
}

bool libraryContains(void* library, const void* symbol) {
    link_map* own = nullptr;
    void* holder = nullptr;
    Dl_info unused;
    return dlinfo(library, RTLD_DI_LINKMAP, &own) == 0 && dladdr1(symbol, &unused, &holder, RTLD_DL_LINKMAP) &&
           holder == own;
}

}  // namespace ci
