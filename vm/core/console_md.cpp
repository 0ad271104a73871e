// The user's locale and console on Linux, where text is UTF-8.
#include <cstdio>

#include "core/environment.h"
#include "operating_system.h"

namespace {

const char* messageLocaleName() {
    using enum EnvironmentVariable;
    for (EnvironmentVariable variable : {LocaleAll, LocaleMessages, Language}) {
        const char* name = ciEnvironmentValue(variable);
        if (!ci::isEmpty(name)) return name;
    }
    return "";
}

// The codes become part of a file name, so anything but two or three letters of the right case counts as none.
void copyCode(char (&code)[4], std::string_view text, char firstLetter) {
    if (text.size() < 2 || text.size() >= sizeof(code)) return;
    for (char letter : text) {
        if (letter < firstLetter || letter >= firstLetter + 26) return;
    }
    memcpy(code, text.data(), text.size());
}

bool isHighSurrogate(char32_t unit) { return (unit & 0xFC00) == 0xD800; }
bool isLowSurrogate(char32_t unit) { return (unit & 0xFC00) == 0xDC00; }

void writeUtf8(FILE* stream, char32_t code) {
    static constexpr uint8_t kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
    int following = (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
    putc(kLeadBits[following] | code >> 6 * following, stream);
    while (following-- > 0) putc(0x80 | (code >> 6 * following & 0x3F), stream);
}

}  // namespace

// A locale is named like "de_CH.UTF-8@euro".
MessageLocale ciMsgGetLocale() {
    std::string_view name = messageLocaleName();
    std::string_view codes = ci::takeUntil(name, ".@");
    MessageLocale locale = {};
    copyCode(locale.language, ci::takeUntil(codes, '_'), 'a');
    copyCode(locale.country, codes, 'A');
    return locale;
}

void ciMsgWriteConsole(FILE* stream, std::u16string_view text) {
    for (size_t i = 0; i < text.size(); i++) {
        char32_t code = text[i];
        if (isHighSurrogate(code) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            code = 0x10000 + ((code & 0x3FF) << 10 | (text[++i] & 0x3FF));
        } else if (isHighSurrogate(code) || isLowSurrogate(code)) {
            code = '?';
        }
        writeUtf8(stream, code);
    }
}
