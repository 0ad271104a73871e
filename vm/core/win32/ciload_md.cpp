// The system's library loader on Windows.
#include <windows.h>

#include <cstdio>

#include "core/environment.h"
#include "operating_system.h"

namespace ci {

namespace {

HMODULE moduleOf(const void* address) {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<const char*>(address), &module);
    return module;
}

void appendModuleFile(PlatformText& path, HMODULE module) {
    char name[kMaxPathLength];
    const DWORD length = GetModuleFileNameA(module, name, sizeof name);
    if (length > 0 && length < sizeof name) path << std::string_view(name, length);
}

}  // namespace

void findMachineLibrary(PlatformText& path) {
    if (HMODULE own = moduleOf(reinterpret_cast<const void*>(findMachineLibrary))) appendModuleFile(path, own);
}

// The linker leaves no identity in a DLL, so the stamp is a hash of the machine's code itself.
BuildStamp machineBuildStamp() {
    BuildStamp stamp{};
    const auto* base = reinterpret_cast<const uint8_t*>(moduleOf(reinterpret_cast<const void*>(machineBuildStamp)));
    if (base == nullptr) return stamp;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
    uint32_t hash = 2166136261u;
    for (WORD i = 0; i < headers->FileHeader.NumberOfSections; i++, section++) {
        if ((section->Characteristics & IMAGE_SCN_CNT_CODE) == 0) continue;
        const uint8_t* code = base + section->VirtualAddress;
        for (DWORD offset = 0; offset < section->Misc.VirtualSize; offset++) hash = (hash ^ code[offset]) * 16777619u;
    }
    snprintf(stamp.text, sizeof(stamp.text), "%08x", static_cast<unsigned>(hash));
    return stamp;
}

void findLauncher(PlatformText& path) { appendModuleFile(path, nullptr); }

// After the launcher's directory: the system's and the Windows directory, then PATH.
void appendSystemLibraryPath(PlatformText& path) {
    char directory[kMaxPathLength];
    if (UINT length = GetSystemDirectoryA(directory, sizeof directory); length > 0 && length < sizeof directory) {
        path << kPathSeparator << std::string_view(directory, length);
    }
    if (UINT length = GetWindowsDirectoryA(directory, sizeof directory); length > 0 && length < sizeof directory) {
        path << kPathSeparator << std::string_view(directory, length);
    }
    const char* userPath = ciEnvironmentValue(EnvironmentVariable::LibraryPath);
    if (!isEmpty(userPath)) path << kPathSeparator << userPath;
}

void* loadPlatformLibrary(const char* path) { return LoadLibraryA(path); }

void* findPlatformSymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

const char* lastLoaderError() {
    static char text[256];
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        GetLastError(), 0, text, sizeof text, nullptr);
    return length > 0 ? text : "unknown error";
}

// GetProcAddress looks in the library itself only.
bool libraryContains(void* library, const void* symbol) { return moduleOf(symbol) == library; }

}  // namespace ci
