// The system's library loader on Windows.
#include <windows.h>

#include <cstdio>

#include "core/environment.h"
#include "operating_system.h"
#include "platform/wide_text.h"

namespace ci {

namespace {

HMODULE moduleOf(const void* address) {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<const char*>(address), &module);
    return module;
}

void appendModuleFile(PlatformText& path, HMODULE module) {
    wchar_t name[kMaxPathLength];
    const DWORD length = GetModuleFileNameW(module, name, kMaxPathLength);
    if (length > 0 && length < kMaxPathLength) path << utf8Text({name, length});
}

}  // namespace

void findMachineLibrary(PlatformText& path) {
    if (HMODULE own = moduleOf(reinterpret_cast<const void*>(findMachineLibrary))) appendModuleFile(path, own);
}

// The linker stamps a DLL with the time of the link and a checksum of the file, which the headers keep as written
// wherever the library is loaded; its code, which holds absolute addresses, changes with the place.
BuildStamp machineBuildStamp() {
    BuildStamp stamp{};
    const auto* base = reinterpret_cast<const uint8_t*>(moduleOf(reinterpret_cast<const void*>(machineBuildStamp)));
    if (base == nullptr) return stamp;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const uint32_t marks[] = {headers->FileHeader.TimeDateStamp, headers->OptionalHeader.CheckSum,
                              headers->OptionalHeader.SizeOfImage, headers->OptionalHeader.SizeOfCode};
    uint32_t hash = 2166136261u;
    for (const uint32_t mark : marks) {
        for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ ((mark >> shift) & 0xFF)) * 16777619u;
    }
    snprintf(stamp.text, sizeof(stamp.text), "%08x", static_cast<unsigned>(hash));
    return stamp;
}

void findLauncher(PlatformText& path) { appendModuleFile(path, nullptr); }

// After the launcher's directory: the system's and the Windows directory, then PATH.
void appendSystemLibraryPath(PlatformText& path) {
    wchar_t directory[kMaxPathLength];
    if (UINT length = GetSystemDirectoryW(directory, kMaxPathLength); length > 0 && length < kMaxPathLength) {
        path << kPathSeparator << utf8Text({directory, length});
    }
    if (UINT length = GetWindowsDirectoryW(directory, kMaxPathLength); length > 0 && length < kMaxPathLength) {
        path << kPathSeparator << utf8Text({directory, length});
    }
    const char* userPath = ciEnvironmentValue(EnvironmentVariable::LibraryPath);
    if (!isEmpty(userPath)) path << kPathSeparator << userPath;
}

void* loadPlatformLibrary(const char* path) { return LoadLibraryW(wideText(path).c_str()); }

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
