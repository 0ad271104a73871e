// Platform text is UTF-8 on every system, so paths go to Windows through its wide calls, which take any name.
#pragma once

#include <windows.h>

#include <string>

// Empty for a path that is not valid UTF-8, which then names nothing.
inline std::wstring widePath(const char* path) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(length - 1, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide.data(), length);
    return wide;
}

inline std::string utf8Path(const std::wstring& path) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string text(length - 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, text.data(), length, nullptr, nullptr);
    return text;
}
