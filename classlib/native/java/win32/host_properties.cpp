// The properties that describe Windows and the user.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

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
OSVERSIONINFOA systemVersion() {
    OSVERSIONINFOA version{.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA)};
    using Query = LONG(WINAPI*)(OSVERSIONINFOA*);
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (query == nullptr || query(&version) != 0) GetVersionExA(&version);
    return version;
}

const char* nameOf(const OSVERSIONINFOA& version) {
    for (const WindowsName& row : kWindowsNames) {
        if (row.major == version.dwMajorVersion && row.minor == version.dwMinorVersion) return row.name;
    }
    return "Windows NT (unknown)";
}

// A directory without the separator at its end that the system gives it, except a root's.
void trimSeparator(char* directory, DWORD length) {
    if (length > 3 && directory[length - 1] == '\\') directory[length - 1] = '\0';
}

}  // namespace

bool putHostProperties(JNIEnv* env, jobject table) {
    const OSVERSIONINFOA version = systemVersion();
    char versionText[32];
    std::snprintf(versionText, sizeof versionText, "%lu.%lu", version.dwMajorVersion, version.dwMinorVersion);

    char user[256] = "?";
    DWORD userLength = sizeof user;
    if (!GetUserNameA(user, &userLength)) std::snprintf(user, sizeof user, "%s", "?");
    const char* home = std::getenv("USERPROFILE");

    char temporary[MAX_PATH + 1] = "";
    trimSeparator(temporary, GetTempPathA(sizeof temporary, temporary));
    char directory[MAX_PATH + 1] = "";
    trimSeparator(directory, GetCurrentDirectoryA(sizeof directory, directory));
    char encoding[16];
    std::snprintf(encoding, sizeof encoding, "Cp%u", GetACP());

    const Property properties[] = {
        {"java.io.tmpdir", temporary}, {"file.encoding", encoding}, {"file.separator", "\\"},
        {"path.separator", ";"},       {"line.separator", "\r\n"},  {"os.name", nameOf(version)},
        {"os.version", versionText},   {"user.name", user},         {"user.home", home ? home : "C:\\"},
        {"user.dir", directory},
    };
    return putProperties(env, table, properties);
}
