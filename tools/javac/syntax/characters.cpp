// Decoding a source file into UTF-16 units, with its Unicode escapes replaced.
#include "syntax/characters.h"

#include <algorithm>
#include <bit>

#include "support/diagnostics.h"

namespace javac {
namespace {

// Turns the UTF-8 bytes of a source file into UTF-16 units and notes for each unit the file offset
// it came from. decode() walks the text with next_ as its cursor, and the take methods append
// through add(), which also moves the cursor past the bytes a unit used up. It moves its result
// out, so a Decoder serves for one call. The functions after it classify single units as
// hexadecimal digits or identifier letters.
class Decoder {
public:
    explicit Decoder(const SourceFile& file) : file_(file), text_(file.text()) {}

    SourceCharacters decode() {
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        // Skipping the mark by moving the cursor, not by cutting the text, keeps the offsets
        // counted from the start of the file.
        if (text_.starts_with(kByteOrderMark)) next_ = kByteOrderMark.size();
        if (text_.ends_with('\x1A')) text_.remove_suffix(1);
        result_.units.reserve(text_.size());
        result_.offsets.reserve(text_.size() + 1);
        while (next_ < text_.size()) {
            uint8_t byte = byteAt(next_);
            if (byte == '\\') {
                takeBackslash();
            } else if (byte < 0x80 || !takeMultiByteCharacter()) {
                add(byte, 1);
            }
        }
        result_.offsets.push_back(next_);
        return std::move(result_);
    }

private:
    // Reading past the end gives 0, which is no 'u', hex digit or continuation byte, so look-ahead
    // needs no bounds checks of its own.
    uint8_t byteAt(uint32_t offset) const { return offset < text_.size() ? text_[offset] : 0; }

    void add(char32_t unit, uint32_t sourceLength) {
        result_.units += static_cast<char16_t>(unit);
        result_.offsets.push_back(next_);
        next_ += sourceLength;
    }

    // Only a backslash that follows an even number of backslashes can begin an escape.
    void takeBackslash() {
        if (byteAt(next_ + 1) == 'u') return takeUnicodeEscape();
        if (byteAt(next_ + 1) == '\\') add('\\', 1);
        add('\\', 1);
    }

    void takeUnicodeEscape() {
        uint32_t end = next_ + 1;
        while (byteAt(end) == 'u') end++;
        char32_t unit = 0;
        for (int i = 0; i < 4; i++) {
            int digit = hexDigitValue(byteAt(end++));
            if (digit < 0) fail({&file_, next_}, "illegal Unicode escape");
            unit = unit << 4 | digit;
        }
        add(unit, end - next_);
    }

    bool takeMultiByteCharacter() {
        // The leading one bits give the length: 0xC3 0xA9 has two, so the mask 0x1F leaves 3, and
        // 3 << 6 | 0x29 is 0xE9.
        int length = std::countl_one(byteAt(next_));
        if (length < 2 || length > 4) return false;
        char32_t code = byteAt(next_) & (0x7F >> length);
        for (int i = 1; i < length; i++) {
            // Nothing has been added yet, so the caller can still take the first byte alone as one
            // character.
            if ((byteAt(next_ + i) & 0xC0) != 0x80) return false;
            code = code << 6 | (byteAt(next_ + i) & 0x3F);
        }
        if (code < 0x80 || code > 0x10FFFF) return false;
        if (code >= 0x10000) {
            // The high surrogate takes no source length, so both halves share one offset: U+1F600
            // becomes 0xD83D and 0xDE00.
            add(0xD800 + ((code - 0x10000) >> 10), 0);
            code = 0xDC00 + (code & 0x3FF);
        }
        add(code, length);
        return true;
    }

    const SourceFile& file_;
    std::string_view text_;
    uint32_t next_ = 0;
    SourceCharacters result_;
};

struct Range {
    char16_t first, last;
};

// Beyond ASCII everything counts as a letter but the blocks of spaces, punctuation and symbols.
constexpr Range kNonLetters[] = {
    {0x0080, 0x00A1}, {0x00A6, 0x00A9}, {0x00AB, 0x00B4}, {0x00B6, 0x00B9}, {0x00BB, 0x00BF}, {0x00D7, 0x00D7},
    {0x00F7, 0x00F7}, {0x2000, 0x203E}, {0x2041, 0x206F}, {0x2190, 0x2FFF}, {0x3000, 0x3004}, {0x3008, 0x3020},
    {0xD800, 0xF8FF}, {0xFEFF, 0xFF03}, {0xFF05, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFFF0, 0xFFFF},
};

}  // namespace

SourceCharacters decodeSource(const SourceFile& file) { return Decoder(file).decode(); }

int hexDigitValue(char16_t unit) {
    if (isDigit(unit)) return unit - '0';
    if (unit >= 'a' && unit <= 'f') return unit - 'a' + 10;
    if (unit >= 'A' && unit <= 'F') return unit - 'A' + 10;
    return -1;
}

bool isIdentifierStart(char16_t unit) {
    if (unit < 0x80) return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || unit == '_' || unit == '$';
    // The list includes the surrogates, so a character that needs two units cannot be part of an
    // identifier.
    return std::ranges::none_of(kNonLetters, [&](Range range) { return unit >= range.first && unit <= range.last; });
}

}  // namespace javac
