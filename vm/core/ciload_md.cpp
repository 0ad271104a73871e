// The dynamic loader on Linux.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <span>

#include "core/environment.h"
#include "operating_system.h"

namespace ci {

void findMachineLibrary(PlatformText& path) {
    Dl_info library;
    if (!dladdr(reinterpret_cast<void*>(findMachineLibrary), &library)) return;
    char resolved[kMaxPathLength];
    path << (realpath(library.dli_fname, resolved) ? resolved : library.dli_fname);
}

namespace {

// The linker's identity note: a header, the owner's name padded to four bytes, then the identity's bytes.
struct IdentityNote {
    Elf32_Nhdr header;
    char owner[4];  // "GNU"
    uint8_t identity[];
};

int findIdentity(dl_phdr_info* info, size_t, void* result) {
    Dl_info own;
    if (!dladdr(reinterpret_cast<void*>(machineBuildStamp), &own) || info->dlpi_addr != addressOf(own.dli_fbase)) return 0;
    for (const Elf32_Phdr& header : std::span(info->dlpi_phdr, info->dlpi_phnum)) {
        if (header.p_type != PT_NOTE) continue;
        auto* note = pointerTo<IdentityNote>(info->dlpi_addr + header.p_vaddr);
        if (note->header.n_type != NT_GNU_BUILD_ID || note->header.n_namesz != 4 || note->header.n_descsz < 4) continue;
        auto* stamp = static_cast<BuildStamp*>(result);
        snprintf(stamp->text, sizeof(stamp->text), "%02x%02x%02x%02x", note->identity[0], note->identity[1],
                 note->identity[2], note->identity[3]);
        return 1;
    }
    return 0;
}

}  // namespace

BuildStamp machineBuildStamp() {
    BuildStamp stamp{};
    dl_iterate_phdr(findIdentity, &stamp);
    return stamp;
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
