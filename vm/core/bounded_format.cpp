// jio_vsnprintf. It touches nothing but its buffer, so it also serves signal handlers and a stopped world.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/print.h"

namespace {

// A buffer that is terminated at all times, and that remembers an overflow.
class Output {
public:
    Output(char* buffer, size_t size) : start_(buffer), next_(buffer), last_(buffer + size - 1) { *next_ = *last_ = 0; }

    void put(char character) {
        if (isControl(character)) {
            putRaw('^');
            putRaw('@' + (character & 0x1F));
        } else {
            putRaw(character);
        }
    }

    void put(std::string_view text) {
        for (char character : text) put(character);
    }

    void pad(char filler, int count) {
        for (; count > 0 && !overflowed_; count--) putRaw(filler);
    }

    bool overflowed() const { return overflowed_; }
    int length() const { return next_ - start_; }

private:
    static bool isControl(unsigned char code) { return (code < ' ' && code != '\n' && code != '\t') || code == 0x7F; }

    void putRaw(char character) {
        overflowed_ = next_ == last_;
        if (overflowed_) return;
        *next_++ = character;
        *next_ = 0;
    }

    char* start_;
    char* next_;
    char* last_;
    bool overflowed_ = false;
};

struct Conversion {
    bool leftJustified = false;
    bool zeroPadded = false;
    int width = 0;
    int precision = INT32_MAX;
    char letter = 0;
};

void appendDigit(int& number, char digit) {
    number = number < INT32_MAX / 10 ? number * 10 + (digit - '0') : INT32_MAX;
}

// Reads what follows a "%".
Conversion readConversion(const char*& format) {
    Conversion conversion;
    bool inPrecision = false;
    for (;; format++) {
        if (*format == '-') {
            conversion.leftJustified = true;
        } else if (*format == '.') {
            inPrecision = true;
            conversion.precision = 0;
        } else if (*format >= '0' && *format <= '9') {
            if (*format == '0' && !inPrecision && conversion.width == 0) conversion.zeroPadded = true;
            appendDigit(inPrecision ? conversion.precision : conversion.width, *format);
        } else if (*format != 'l') {
            conversion.letter = *format;
            if (*format) format++;
            return conversion;
        }
    }
}

void putText(Output& output, const Conversion& conversion, const char* text) {
    int length = strnlen(text, conversion.precision);
    if (!conversion.leftJustified) output.pad(' ', conversion.width - length);
    output.put(std::string_view(text, length));
    if (conversion.leftJustified) output.pad(' ', conversion.width - length);
}

struct Radix {
    std::string_view digits;
    int leastDigits = 1;
};
constexpr Radix kOctal = {"01234567"};
constexpr Radix kDecimal = {"0123456789"};
constexpr Radix kLowerHex = {"0123456789abcdef"};
constexpr Radix kUpperHex = {"0123456789ABCDEF"};
constexpr Radix kAddress = {kUpperHex.digits, 8};

// Callers rely on two oddities: the sign counts towards the width only with zero padding, and a precision keeps the
// leading digits.
void putNumber(Output& output, const Conversion& conversion, Radix radix, uint32_t magnitude, bool negative = false) {
    char buffer[32];
    char* first = std::end(buffer);
    int count = 0;
    for (; magnitude != 0 || count < radix.leastDigits; count++) {
        *--first = radix.digits[magnitude % radix.digits.size()];
        magnitude /= radix.digits.size();
    }
    int padding = conversion.width - count;
    bool padsInFront = !conversion.leftJustified;
    if (padsInFront && !conversion.zeroPadded) output.pad(' ', padding);
    if (negative) output.put('-');
    if (padsInFront && conversion.zeroPadded) output.pad('0', padding - negative);
    output.put(std::string_view(first, count < conversion.precision ? count : conversion.precision));
    if (!padsInFront) output.pad(' ', padding);
}

const Radix* unsignedRadixOf(char letter) {
    switch (letter) {
        case 'u':
        case 'U': return &kDecimal;
        case 'o':
        case 'O': return &kOctal;
        case 'x': return &kLowerHex;
        case 'X': return &kUpperHex;
        case 'p': return &kAddress;
        default: return nullptr;
    }
}

bool convert(Output& output, const Conversion& conversion, va_list& arguments) {
    switch (conversion.letter) {
        case 'd':
        case 'i':
        case 'D': {
            uint32_t bits = va_arg(arguments, uint32_t);
            bool negative = static_cast<int32_t>(bits) < 0;
            putNumber(output, conversion, kDecimal, negative ? -bits : bits, negative);
            return true;
        }
        case 's': {
            const char* text = va_arg(arguments, const char*);
            if (text) putText(output, conversion, text);
            return text != nullptr;
        }
        case 'c': output.put(static_cast<char>(va_arg(arguments, int))); return true;
        case '%': output.put("%%"); return true;
        default: {
            const Radix* radix = unsignedRadixOf(conversion.letter);
            if (radix) putNumber(output, conversion, *radix, va_arg(arguments, uint32_t));
            return radix != nullptr;
        }
    }
}

}  // namespace

int jio_vsnprintf(char* buffer, size_t size, const char* format, va_list arguments) {
    if (!buffer || size == 0) return -1;
    Output output(buffer, size);
    while (*format && !output.overflowed()) {
        char character = *format++;
        if (character != '%') {
            output.put(character);
        } else if (!convert(output, readConversion(format), arguments)) {
            return -1;
        }
    }
    return output.overflowed() ? -1 : output.length();
}

int jio_snprintf(char* buffer, size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int length = jio_vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}
