// Conversions into C texts, and within them.
#include <charconv>
#include <cstring>

#include "conversions.h"
#include "instance.h"
#include "java_objects.h"
#include "platform/host.h"
#include "trace/text.h"
#include "utf8.h"

namespace {

// Writes as many whole characters as fit, and the terminator. `map` has a say on each character.
template <typename Map>
char* encodeInto(std::span<const uint16_t> chars, char* buffer, size_t size, Map map) {
    // A zero size leaves no room even for the terminator, and `size - 1` would wrap round to the
    // largest size_t.
    if (size == 0) return buffer;
    char* out = buffer;
    size_t room = size - 1;
    for (uint16_t character : chars) {
        // The length is that of the character before `map` changes it, so a map must keep the
        // encoded length. Both maps used here do: one changes nothing, the other swaps one
        // single-byte character for another.
        size_t length = utf8::encodedLength(character);
        // Stopping here, rather than skipping the character, keeps the result a true prefix. With
        // size 4 and the characters 'a', U+20AC, 'b', room falls from 3 to 2, the three-byte
        // character does not fit, and the text is "a".
        if (length > room) break;
        room -= length;
        out = utf8::encode(map(character), out);
    }
    *out = '\0';
    return buffer;
}

// A null buffer asks for a new one from sysMalloc, exactly large enough, which then belongs to the
// caller; `size` is ignored in that case. A failed allocation gives null and raises no exception.
// A caller's own buffer may cut the text short.
char* toUtf8(std::span<const uint16_t> chars, char* buffer, size_t size) {
    if (!buffer) {
        size = utf8::encodedSize(chars);
        buffer = static_cast<char*>(sysMalloc(size));
        if (!buffer) return nullptr;
    }
    return encodeInto(chars, buffer, size, [](uint16_t character) { return character; });
}

char* toLowBytes(std::span<const uint16_t> chars, char* buffer, size_t size) {
    if (size == 0) return buffer;
    // One byte is kept for the terminator: three characters fit whole into size 4, but size 3
    // takes only two of them.
    size_t count = chars.size() < size ? chars.size() : size - 1;
    for (size_t i = 0; i < count; i++) buffer[i] = static_cast<char>(chars[i]);
    buffer[count] = '\0';
    return buffer;
}

// Answers the caller's buffer if the whole name fits, otherwise a sysMalloc block, so a caller
// must compare the result with its own buffer to know whether there is something to free. Unlike
// the other conversions into a caller's buffer, it never shortens the text.
template <bool Traced>
char* javaString2ClassName(ExecEnv* ee, Object* string, char* buffer, size_t size) {
    TRACE_CALL_IF(Traced, dcJavaString2ClassName, string, size);
    if (!string && !buffer) return nullptr;
    StringChars chars(string);
    for (uint16_t character : chars) {
        // Dots become slashes below, so a slash already in the name could not be told from a
        // converted dot.
        if (character == '/') return nullptr;
    }

    // Counted before the conversion, which is exact because '.' and '/' take one byte each.
    size_t needed = utf8::encodedSize(chars);
    if (!buffer || size < needed) {
        const char* failure =
            buffer ? "JVMDC008:OutOfMemoryError, sysMalloc failed" : "JVMDC009:OutOfMemoryError, sysMalloc failed";
        buffer = static_cast<char*>(sysMalloc(needed));
        if (!buffer) {
            xeSignalOutOfMemory(ee, failure);
            return nullptr;
        }
    }
    return encodeInto(chars, buffer, needed, [](uint16_t character) { return character == '.' ? '/' : character; });
}

// Moves the caller's cursor past the character it decodes: C3 A9 gives 0x03 << 6 | 0x29, which is
// 0xE9, and a step of two bytes. A zero byte in lead position comes back as 0 with the cursor
// already beyond it, so the caller must stop there.
template <bool Traced>
uint16_t utf2UnicodeNext(const char** cursor, bool lenient) {
    TRACE_CALL_IF(Traced, dcUTF2UnicodeNext, static_cast<const void*>(*cursor), lenient);
    return utf8::decode(*cursor, lenient);
}

// No byte of the word is zero or above 0x7F: subtracting one from each borrows only from a zero byte.
constexpr bool isPlainAscii(uint32_t word) {
    constexpr uint32_t kHighBits = 0x80808080;
    constexpr uint32_t kLowBits = 0x01010101;
    // 0x41424344 less the low bits is 0x40414243, with no high bit set. 0x41004242 gives
    // 0x3FFF4141, where the zero byte has turned into 0xFF. The borrow also alters the byte above,
    // but by then the word has failed anyway.
    return ((word | (word - kLowBits)) & kHighBits) == 0;
}

// The names and signatures that make up most of a class file are plain ASCII, and pass four bytes at a time.
template <bool Traced>
int verifyUtf8(const char* text, int32_t length) {
    TRACE_CALL_IF(Traced, dcVerifyUTF8, static_cast<const void*>(text), length);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    for (int32_t at = 0; at < length;) {
        // memcpy reads the word at any alignment. A word that fails is not yet an error: one
        // character is checked bytewise below, and the next round tries a word again from there.
        if (uint32_t word; length - at >= 4 && (std::memcpy(&word, bytes + at, sizeof word), isPlainAscii(word))) {
            at += 4;
            continue;
        }
        uint8_t lead = bytes[at++];
        if (lead != 0 && lead < 0x80) continue;
        // A bare zero byte ends up here too and is refused, since U+0000 must come as C0 80. So
        // are stray continuation bytes and leads from 0xF0 up.
        if (!utf8::leadsTwoBytes(lead) && !utf8::leadsThreeBytes(lead)) return 0;
        for (int missing = utf8::leadsTwoBytes(lead) ? 1 : 2; missing > 0; missing--) {
            // The end is tested before the byte is read, so E2 82 with length 2 fails without a
            // read past the text.
            if (at == length || !utf8::isContinuation(bytes[at++])) return 0;
        }
    }
    return 1;
}

}  // namespace

char* dcInt642CString(ExecEnv*, int64_t value, char* buffer, size_t size) {
    TRACE_CALL(dcInt642CString, value);
    // The literal is the longest value, 20 characters, and sizeof adds the terminator. to_chars
    // writes no terminator and is kept off the last byte, which stays zero from the
    // initialisation.
    char digits[sizeof("-9223372036854775808")] = {};
    std::to_chars(digits, digits + sizeof(digits) - 1, value);
    jio_snprintf(buffer, size, "%s", digits);
    return buffer;
}

char* dcJavaString2NewCString(ExecEnv* ee, Object* string) {
    TRACE_CALL(dcJavaString2NewCString, string);
    const StringChars chars(string);
    const int32_t size = static_cast<int32_t>(chars.size()) + 1;
    Object* bytes = jvm.st.stAllocArray(ee, ArrayType::Byte, size);
    if (!bytes) {
        xeSignalOutOfMemory(ee, "JVMDC002:OutOfMemoryError, makeByteString failed");
        return nullptr;
    }
    // The result points into the byte array on the Java heap, so it is not to be freed, and it
    // lasts no longer than the array.
    return toLowBytes(chars, bytes->data<char>(), static_cast<size_t>(size));
}

char* dcJavaString2CString(ExecEnv*, Object* string, char* buffer, size_t size) {
    TRACE_CALL(dcJavaString2CString, string, size);
    return toLowBytes(StringChars(string), buffer, size);
}

char* dcJavaString2UTF(ExecEnv*, Object* string, char* buffer, size_t size) {
    TRACE_CALL(dcJavaString2UTF, string, size);
    return string || buffer ? toUtf8(StringChars(string), buffer, size) : nullptr;
}

char* dcUnicode2UTF(ExecEnv*, const uint16_t* chars, size_t count, char* buffer, size_t size) {
    TRACE_CALL(dcUnicode2UTF, chars, count, size);
    return toUtf8({chars, count}, buffer, size);
}

// Counts the terminator: 'a' and U+00E9 need 1 + 2 + 1 = 4 bytes.
size_t dcUnicode2UTFLength(ExecEnv*, const uint16_t* chars, size_t count) {
    TRACE_CALL(dcUnicode2UTFLength, chars, count);
    return utf8::encodedSize({chars, count});
}

char* dcJavaString2ClassName(ExecEnv* ee, Object* string, char* buffer, size_t size) {
    return javaString2ClassName<false>(ee, string, buffer, size);
}

char* dcJavaString2ClassNameHighUse(ExecEnv* ee, Object* string, char* buffer, size_t size) {
    return javaString2ClassName<true>(ee, string, buffer, size);
}

uint16_t dcUTF2UnicodeNext(ExecEnv*, const char** cursor, bool lenient) {
    return utf2UnicodeNext<false>(cursor, lenient);
}

uint16_t dcUTF2UnicodeNextHighUse(ExecEnv*, const char** cursor, bool lenient) {
    return utf2UnicodeNext<true>(cursor, lenient);
}

int dcVerifyUTF8(ExecEnv*, const char* bytes, int32_t length) { return verifyUtf8<false>(bytes, length); }
int dcVerifyUTF8HighUse(ExecEnv*, const char* bytes, int32_t length) { return verifyUtf8<true>(bytes, length); }
