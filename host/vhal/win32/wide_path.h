// A path of the machine's as the system's wide calls take it.
#pragma once

#include <windows.h>

namespace host {

// The machine's texts are UTF-8, and reach the system through its wide calls. A path that is no UTF-8 is taken in
// the system's own code page, as the system gave it out. It lies on the stack, since a dump opens files while the
// world is stopped.
struct WidePath {
    explicit WidePath(const char* path) {
        const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, text, kMaxLength);
        tooLong = length == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER;
        valid = length > 0 || (!tooLong && MultiByteToWideChar(CP_ACP, 0, path, -1, text, kMaxLength) > 0);
    }

    static constexpr int kMaxLength = 4096;
    wchar_t text[kMaxLength];
    bool valid;
    bool tooLong;
};

}  // namespace host
