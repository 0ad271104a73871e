#include "../machine_library.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

// Empty when the launcher's own path cannot be had whole: the machine's relative name would be looked for along the
// search path, where any file of that name may lie.
std::wstring machinePath() {
    wchar_t launcher[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, launcher, std::size(launcher));
    if (length == 0 || length >= std::size(launcher)) return {};
    const std::wstring path(launcher, length);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"heirloom\\jvm.dll";
}

void complain(const char* what) {
    char reason[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0, reason,
                   sizeof reason, nullptr);
    fprintf(stderr, "Error: cannot load the Java virtual machine: %s%s\n", what, reason);
}

}  // namespace

// The machine's exports are stdcall functions under their decorated names.
void* findMachineEntry(const char* name, int argumentBytes) {
    const std::wstring path = machinePath();
    HMODULE machine = path.empty() ? nullptr : LoadLibraryW(path.c_str());
    if (machine == nullptr) {
        complain("");
        return nullptr;
    }
    const std::string decorated = "_" + std::string(name) + "@" + std::to_string(argumentBytes);
    void* function = reinterpret_cast<void*>(GetProcAddress(machine, decorated.c_str()));
    if (function == nullptr) complain((decorated + ": ").c_str());
    return function;
}

void setEnvironmentVariable(const char* name, const char* value) { _putenv_s(name, value); }

// The system's heap serves every thread already.
void shareOneAllocationArena() {}

// The libraries are linked at fixed preferred addresses, and loaded there when those are free.
void loadLibrariesAtFixedAddresses(char**) {}
