// Modified UTF-8, as class files and JNI have it: every 16-bit character is encoded on its own, in at most three
// bytes, and U+0000 takes two so that no text holds a zero byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace utf8 {

constexpr uint16_t kBrokenCharacter = 0x0080;

inline bool isContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }
inline bool leadsTwoBytes(uint8_t byte) { return (byte & 0xE0) == 0xC0; }
inline bool leadsThreeBytes(uint8_t byte) { return (byte & 0xF0) == 0xE0; }

inline size_t encodedLength(uint16_t character) {
    if (character != 0 && character < 0x80) return 1;
    return character < 0x800 ? 2 : 3;
}

// With the terminator.
inline size_t encodedSize(std::span<const uint16_t> chars) {
    size_t size = 1;
    for (uint16_t character : chars) size += encodedLength(character);
    return size;
}

// Answers the end of what it wrote.
inline char* encode(uint16_t character, char* out) {
    auto put = [&](unsigned byte) { *out++ = static_cast<char>(byte); };
    switch (encodedLength(character)) {
        case 1: put(character); return out;
        case 2: put(0xC0 | character >> 6); break;
        default:
            put(0xE0 | character >> 12);
            put(0x80 | (character >> 6 & 0x3F));
    }
    put(0x80 | (character & 0x3F));
    return out;
}

// Takes any bytes, and never steps over the terminator, which is no continuation byte.
inline uint16_t decode(const char*& cursor, bool lenient) {
    auto peek = [&] { return static_cast<uint8_t>(*cursor); };
    auto takePayload = [&] { return static_cast<unsigned>(*cursor++ & 0x3F); };

    uint8_t lead = static_cast<uint8_t>(*cursor++);
    if (!leadsTwoBytes(lead) && !leadsThreeBytes(lead)) return lead;
    if (!isContinuation(peek())) return lenient ? lead : kBrokenCharacter;
    unsigned second = takePayload();
    if (leadsTwoBytes(lead)) return static_cast<uint16_t>((lead & 0x1F) << 6 | second);
    if (!isContinuation(peek())) return kBrokenCharacter;
    return static_cast<uint16_t>((lead & 0x0F) << 12 | second << 6 | takePayload());
}

}  // namespace utf8
