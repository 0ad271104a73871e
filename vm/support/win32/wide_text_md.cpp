#include <windows.h>

#include "platform/wide_text.h"

std::wstring wideText(const char* text) {
    for (const UINT codePage : {CP_UTF8, CP_ACP}) {
        const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
        const int length = MultiByteToWideChar(codePage, flags, text, -1, nullptr, 0);
        if (length <= 0) continue;
        std::wstring wide(length - 1, L'\0');
        MultiByteToWideChar(codePage, flags, text, -1, wide.data(), length);
        return wide;
    }
    return {};
}

std::string utf8Text(std::wstring_view text) {
    const auto size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(length > 0 ? length : 0, '\0');
    if (length > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}
