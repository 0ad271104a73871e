/*
 * Converts between UTF-16 and ASCII, Latin-1 or UTF-8 in one pass each way. Encoding goes through
 * forEachEncodedByte, which hands each finished byte to a callable: encode stores the bytes and
 * encodedLength counts them, so the two agree on any input. Decoding takes a lead byte at a time
 * and leaves longer UTF-8 sequences to takeUtf8. Neither direction checks the room at the target,
 * so the caller must size it first, as newString and PlatformText do from the worst case.
 */
#include "common/text.h"

#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kSurrogateSpan = 0x400;

// The subtraction is unsigned, so a code below the first surrogate wraps to a huge value and one
// comparison checks both ends of the range.
bool isHighSurrogate(char32_t code) { return code - kFirstHighSurrogate < kSurrogateSpan; }

bool isLowSurrogate(char32_t code) { return code - kFirstLowSurrogate < kSurrogateSpan; }

template <typename Put>
void putUtf8(char32_t code, Put put) {
    // Indexed by the number of bytes after the lead. U+20AC has two: the lead is 0xE0 | 0x2 =
    // 0xE2, then come 0x82 and 0xAC.
    static constexpr uint8_t kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
    int following = code < 0x80 ? 0 : code < 0x800 ? 1 : code < kFirstSupplementary ? 2 : 3;
    put(kLeadMarks[following] | code >> 6 * following);
    while (following-- > 0) put(0x80 | (code >> 6 * following & 0x3F));
}

template <typename Put>
void forEachEncodedByte(Encoding encoding, std::span<const jchar> chars, Put put) {
    for (size_t i = 0; i < chars.size(); i++) {
        char32_t code = chars[i];
        if (code < 0x80) {
            put(code);
            continue;
        }
        if (isHighSurrogate(code) && i + 1 < chars.size() && isLowSurrogate(chars[i + 1])) {
            // The pair D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. The increment
            // consumes the low half, so a pair that the encoding cannot hold becomes one '?', not
            // two.
            code =
                kFirstSupplementary + (code - kFirstHighSurrogate) * kSurrogateSpan + (chars[++i] - kFirstLowSurrogate);
        }
        // Pairs are already joined here, so a surrogate that is still seen stands alone and has no
        // encoding.
        if (code > static_cast<char32_t>(encoding) || isHighSurrogate(code) || isLowSurrogate(code)) {
            put('?');
        } else if (encoding == Encoding::Utf8) {
            putUtf8(code, put);
        } else {
            put(code);
        }
    }
}

// Reads the rest of the sequence that `lead` began. A byte that cannot continue it is left for the next one.
char32_t takeUtf8(uint8_t lead, const uint8_t*& next, const uint8_t* end) {
    if (lead < 0xC2 || lead > 0xF4) return kReplacement;
    int following = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The shift binds tighter than the mask: one, two or three following bytes keep the low 5, 4
    // or 3 bits of the lead.
    char32_t code = lead & 0x3F >> following;
    // The range of the second byte rules out overlong forms, surrogates and what lies beyond Unicode.
    uint8_t lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    uint8_t highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    for (; following > 0; following--, lowest = 0x80, highest = 0xBF) {
        if (next == end || *next < lowest || *next > highest) return kReplacement;
        code = code << 6 | (*next++ & 0x3F);
    }
    return code;
}

}  // namespace

size_t encode(Encoding encoding, std::span<const jchar> chars, uint8_t* out) {
    uint8_t* next = out;
    forEachEncodedByte(encoding, chars, [&](uint8_t byte) { *next++ = byte; });
    return next - out;
}

uint64_t encodedLength(Encoding encoding, std::span<const jchar> chars) {
    // 64 bits, since three bytes for each char of a long string can exceed 32.
    uint64_t length = 0;
    forEachEncodedByte(encoding, chars, [&](uint8_t) { length++; });
    return length;
}

size_t decode(Encoding encoding, std::span<const uint8_t> bytes, jchar* out) {
    jchar* filled = out;
    for (const uint8_t *next = bytes.data(), *end = next + bytes.size(); next < end;) {
        char32_t code = *next++;
        if (code >= 0x80 && encoding != Encoding::Latin1) {
            code = encoding == Encoding::Utf8 ? takeUtf8(code, next, end) : kReplacement;
        }
        if (code >= kFirstSupplementary) {
            *filled++ = kFirstHighSurrogate + (code - kFirstSupplementary) / kSurrogateSpan;
            // 0x10000 is a multiple of 0x400, so the remainder needs no subtraction first.
            code = kFirstLowSurrogate + code % kSurrogateSpan;
        }
        *filled++ = code;
    }
    return filled - out;
}

jstring newString(JNIEnv* env, const char* text) {
    size_t length = strlen(text);
    // One char for each byte is enough: even a sequence of four bytes gives only two.
    Scratch<jchar, 256> chars(length);
    if (!chars) {
        raiseOutOfMemory(env);
        return nullptr;
    }
    size_t count = decode(Encoding::Utf8, {reinterpret_cast<const uint8_t*>(text), length}, chars.get());
    return env->NewString(chars.get(), count);
}

PlatformText::PlatformText(JNIEnv* env, jstring string)
    : charCount_(requireNonNull(env, string) ? env->GetStringLength(string) : 0),
      bytes_(charCount_ * kMaxBytesPerChar + 1) {
    if (!string) return;
    if (!bytes_) {
        raiseOutOfMemory(env);
        return;
    }
    CriticalString chars(env, string);
    if (!chars) return;
    // Three bytes for each char always suffice, as a surrogate pair takes four for its two chars.
    // The extra byte in the buffer is for the terminator.
    length_ = encode(Encoding::Utf8, {chars.get(), static_cast<size_t>(charCount_)}, bytes_.get());
    bytes_.get()[length_] = '\0';
    valid_ = true;
}

const char* PlatformText::asName() const { return strlen(get()) == length_ ? get() : ""; }
