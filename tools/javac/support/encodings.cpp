// Converting source files from the encodings that the class library also knows into UTF-8.
#include "support/encodings.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace javac {
namespace {

// Turns the bytes of a source file into UTF-8 in two steps: the encoding's name is looked up as a
// form, then the form picks the decoder. UTF-8 passes through as it is, the UTF-16 forms are read
// two bytes at a time, and the others one byte at a time. Both decoders produce code points and
// share one routine that writes them as UTF-8. Input that cannot be mapped becomes a replacement
// character, so only an unknown name makes the conversion fail.
enum class Form { Utf8, Latin1, Ascii, Windows1252, Utf16, Utf16Big, Utf16Little };

struct Encoding {
    std::string_view names;  // upper case, '-' for '_', each between commas
    Form form;
};

constexpr Encoding kEncodings[] = {
    {",UTF8,UTF-8,", Form::Utf8},
    {",ISO8859-1,ISO-8859-1,8859-1,LATIN1,ISO-LATIN-1,", Form::Latin1},
    {",ASCII,US-ASCII,ISO646-US,646,", Form::Ascii},
    {",CP1252,WINDOWS-1252,", Form::Windows1252},
    {",UTF-16,UTF16,UNICODE,UNICODEBIG,UNICODELITTLE,", Form::Utf16},
    {",UNICODEBIGUNMARKED,UTF-16BE,X-UTF-16BE,", Form::Utf16Big},
    {",UNICODELITTLEUNMARKED,UTF-16LE,X-UTF-16LE,", Form::Utf16Little},
};

// 0x80 to 0x9F of windows-1252; 0 where the byte is unassigned.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

constexpr char32_t kReplacement = 0xFFFD;

std::optional<Form> formNamed(std::string_view name) {
    // The commas around the key make it match whole names only: "utf_8" becomes ",UTF-8," and is
    // found, while "UTF" becomes ",UTF," and is not.
    std::string key = ",";
    for (char c : name) key += c == '_' ? '-' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    key += ',';
    auto found = std::ranges::find_if(kEncodings, [&](const Encoding& e) { return e.names.find(key) != e.names.npos; });
    if (found == std::end(kEncodings)) return std::nullopt;
    return found->form;
}

// Shifts bind tighter than `|`, so each lead byte is its marker plus the top bits. For example,
// U+20AC takes the third branch and gives E2 82 AC.
void appendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

char32_t singleByte(Form form, uint8_t byte) {
    if (byte < 0x80) return byte;
    if (form == Form::Ascii) return kReplacement;
    // Byte 0x80 gives U+20AC, and the unassigned 0x81 gives the replacement. From 0xA0 on,
    // windows-1252 agrees with Latin-1, where the byte is the code point.
    if (form == Form::Windows1252 && byte < 0xA0) return kWindows1252High[byte - 0x80] ? kWindows1252High[byte - 0x80] : kReplacement;
    return byte;
}

// A byte-order mark chooses the order of plain UTF-16, which is big-endian without one, and is dropped.
std::string fromUtf16(std::string_view bytes, Form form) {
    bool bigEndian = form != Form::Utf16Little;
    if (form == Form::Utf16 && bytes.size() >= 2) {
        auto first = static_cast<uint8_t>(bytes[0]), second = static_cast<uint8_t>(bytes[1]);
        if ((first == 0xFE && second == 0xFF) || (first == 0xFF && second == 0xFE)) {
            bigEndian = first == 0xFE;
            bytes.remove_prefix(2);
        }
    }
    // Needs both `i` and `i + 1` within the bytes. They go through `uint8_t` because a negative
    // `char` would spread its sign over the high half.
    auto unitAt = [&](size_t i) -> char16_t {
        auto high = static_cast<uint8_t>(bytes[bigEndian ? i : i + 1]), low = static_cast<uint8_t>(bytes[bigEndian ? i + 1 : i]);
        return static_cast<char16_t>(high << 8 | low);
    };
    std::string text;
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char16_t unit = unitAt(i);
        // The second bound makes sure that a whole unit follows before it is read.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            char16_t next = unitAt(i + 2);
            if (next >= 0xDC00 && next < 0xE000) {
                // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which
                // is U+1F600. The extra step of `i` skips the second unit.
                appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A surrogate without its partner is replaced alone, and the unit after it is still
        // decoded in its own right.
        appendUtf8(text, unit >= 0xD800 && unit < 0xE000 ? kReplacement : unit);
    }
    // An odd number of bytes leaves one over, which cannot form a unit.
    if (i < bytes.size()) appendUtf8(text, kReplacement);
    return text;
}

}  // namespace

std::optional<std::string> toUtf8(std::string_view bytes, std::string_view encoding) {
    std::optional<Form> form = formNamed(encoding);
    if (!form) return std::nullopt;
    switch (*form) {
    case Form::Utf8:
        return std::string(bytes);
    case Form::Utf16:
    case Form::Utf16Big:
    case Form::Utf16Little:
        return fromUtf16(bytes, *form);
    default:
        break;
    }
    // Only the single-byte forms get here. The reserved size is a lower bound, as a byte from 0x80
    // up grows to two or three.
    std::string text;
    text.reserve(bytes.size());
    for (char byte : bytes) appendUtf8(text, singleByte(*form, static_cast<uint8_t>(byte)));
    return text;
}

}  // namespace javac
