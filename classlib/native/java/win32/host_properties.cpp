// The properties that describe Windows and the user.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/win32/wide_path.h"
#include "java/host_properties.h"

namespace {

struct WindowsName {
    DWORD major;
    DWORD minor;
    const char* name;
};

// The names by which programs of the period recognise their system.
constexpr WindowsName kWindowsNames[] = {
    {4, 0, "Windows NT"},   {5, 0, "Windows 2000"},  {5, 1, "Windows XP"},
    {5, 2, "Windows 2003"}, {6, 0, "Windows Vista"}, {6, 1, "Windows 7"},
    {6, 2, "Windows 8"},    {6, 3, "Windows 8.1"},   {10, 0, "Windows 10"},
};

// The version that the system reports whatever the program's manifest says.
OSVERSIONINFOW systemVersion() {
    OSVERSIONINFOW version{.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW)};
    using Query = LONG(WINAPI*)(OSVERSIONINFOW*);
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (query == nullptr || query(&version) != 0) GetVersionExW(&version);
    return version;
}

const char* nameOf(const OSVERSIONINFOW& version) {
    for (const WindowsName& row : kWindowsNames) {
        if (row.major == version.dwMajorVersion && row.minor == version.dwMinorVersion) return row.name;
    }
    return "Windows NT (unknown)";
}

// A directory that the system's wide call writes, in UTF-8 as every text of the machine's, and without the separator at
// its end that the system gives it, except a root's; empty when the system has none. A call whose buffer is too small
// answers the room that it needs instead of the length.
template <typename Query>
std::string directoryOf(Query query) {
    std::wstring directory;
    for (DWORD needed = MAX_PATH + 1;;) {
        directory.resize(needed);
        const DWORD length = query(needed, directory.data());
        if (length == 0) return {};
        if (length < needed) {
            directory.resize(length);
            break;
        }
        needed = length + 1;
    }
    if (directory.size() > 3 && directory.back() == L'\\') directory.pop_back();
    return utf8Path(directory);
}

std::string userName() {
    wchar_t user[257];
    DWORD length = std::size(user);
    return GetUserNameW(user, &length) ? utf8Path(user) : std::string();
}

}  // namespace

bool putHostProperties(JNIEnv* env, jobject table) {
    const OSVERSIONINFOW version = systemVersion();
    char versionText[32];
    std::snprintf(versionText, sizeof versionText, "%lu.%lu", version.dwMajorVersion, version.dwMinorVersion);

    const std::string user = userName();
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    const std::string home = profile != nullptr ? utf8Path(profile) : std::string();
    const std::string temporary = directoryOf(GetTempPathW);
    const std::string directory = directoryOf(GetCurrentDirectoryW);
    char encoding[16];
    std::snprintf(encoding, sizeof encoding, "Cp%u", GetACP());

    const Property properties[] = {
        {"java.io.tmpdir", temporary.c_str()},
        {"file.encoding", encoding},
        {"file.separator", "\\"},
        {"path.separator", ";"},
        {"line.separator", "\r\n"},
        {"os.name", nameOf(version)},
        {"os.version", versionText},
        {"user.name", user.empty() ? "?" : user.c_str()},
        {"user.home", home.empty() ? "C:\\" : home.c_str()},
        {"user.dir", directory.c_str()},
    };
    return putProperties(env, table, properties);
}
