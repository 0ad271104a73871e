// The user's locale and console on Windows, whose console has a code page of its own.
#include <windows.h>

#include <cstdio>

#include "operating_system.h"
#include "support/host_memory.h"

namespace {

// The codes become part of a file name, so anything but two or three letters of the right case counts as none.
void copyCode(char (&code)[4], LCTYPE kind, char firstLetter) {
    char text[16];
    const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, kind, text, sizeof text) - 1;
    if (length < 2 || length >= static_cast<int>(sizeof(code))) return;
    for (int i = 0; i < length; i++) {
        if (text[i] < firstLetter || text[i] >= firstLetter + 26) return;
    }
    memcpy(code, text, length);
}

}  // namespace

MessageLocale ciMsgGetLocale() {
    MessageLocale locale = {};
    copyCode(locale.language, LOCALE_SISO639LANGNAME, 'a');
    copyCode(locale.country, LOCALE_SISO3166CTRYNAME, 'A');
    return locale;
}

// Without a console the code page is 0, which is the ANSI code page: what a program's output to a file is written in.
void ciMsgWriteConsole(FILE* stream, std::u16string_view text) {
    if (text.empty()) return;
    const int capacity = static_cast<int>(3 * text.size());
    HostPtr<char> bytes = HostPtr<char>::zeroed(capacity);
    if (!bytes) return;
    const int length = WideCharToMultiByte(GetConsoleCP(), 0, reinterpret_cast<const wchar_t*>(text.data()),
                                           static_cast<int>(text.size()), bytes.get(), capacity, nullptr, nullptr);
    fwrite(bytes.get(), 1, length, stream);
}
