// The table of interned names.
#include "support/name.h"

#include <algorithm>

#include "support/arena.h"

namespace javac {

// Keeps one permanent string for each distinct text, so that equal names share an address. The
// table's keys are views of the stored strings, not of the caller's text, which may go away. Empty
// text never enters the table and keeps the address that `empty` tests for. The functions below
// write modified UTF-8 one UTF-16 unit at a time and join its surrogate pairs again for output.
Name::Name(std::string_view text) {
    static auto* const table = make<std::unordered_map<std::string_view, const std::string*>>();
    if (text.empty()) return;
    if (auto found = table->find(text); found != table->end()) {
        text_ = found->second;
        return;
    }
    text_ = make<std::string>(text);
    table->emplace(*text_, text_);
}

namespace {

char continuationByte(char32_t bits) { return static_cast<char>(0x80 | (bits & 0x3F)); }

bool startsWithSurrogatePair(std::string_view text) {
    // ED A0 to ED AF begins a high surrogate, and ED B0 to ED BF a low one.
    return text.size() >= 6 && text[0] == '\xED' && (text[1] & 0xF0) == 0xA0 && text[3] == '\xED' &&
           (text[4] & 0xF0) == 0xB0;
}

char32_t surrogateBits(std::string_view encoded) { return (encoded[1] & 0x0F) << 6 | (encoded[2] & 0x3F); }

}  // namespace

void appendModifiedUtf8(std::string& text, char16_t unit) {
    // Zero is sent to the two-byte form, C0 80, so encoded text never contains a zero byte.
    if (unit != 0 && unit < 0x80) {
        text += static_cast<char>(unit);
    } else if (unit < 0x800) {
        text += {static_cast<char>(0xC0 | unit >> 6), continuationByte(unit)};
    } else {
        text += {static_cast<char>(0xE0 | unit >> 12), continuationByte(unit >> 6), continuationByte(unit)};
    }
}

std::string toStandardUtf8(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        if (startsWithSurrogatePair(text)) {
            // For ED A0 BD ED B8 80 the halves are 0x3D and 0x200, which make U+1F600, written as
            // F0 9F 98 80.
            char32_t code = 0x10000 + (surrogateBits(text) << 10 | surrogateBits(text.substr(3)));
            result += {static_cast<char>(0xF0 | code >> 18), continuationByte(code >> 12), continuationByte(code >> 6),
                       continuationByte(code)};
            text.remove_prefix(6);
        } else {
            result += text.front();
            text.remove_prefix(1);
        }
    }
    return result;
}

std::string replaceAll(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

}  // namespace javac
