// Conversions between Java's UTF-16 and the encodings of the world outside. The platform's is standard UTF-8.
#pragma once

#include <span>

#include "common/natives.h"

// An encoding is known by the highest code point that it can hold.
enum class Encoding : jint { Ascii = 0x7F, Latin1 = 0xFF, Utf8 = 0x10FFFF };

constexpr size_t kMaxBytesPerChar = 3;

// Each answers the number of units that it wrote. What cannot be encoded becomes '?', and what cannot be decoded
// U+FFFD. No byte gives more than one character.
size_t encode(Encoding encoding, std::span<const jchar> chars, uint8_t* out);
size_t decode(Encoding encoding, std::span<const uint8_t> bytes, jchar* out);
uint64_t encodedLength(Encoding encoding, std::span<const jchar> chars);

// Null with an exception pending if memory is short.
jstring newString(JNIEnv* env, const char* text);

// A Java string as platform text. It is false, with an exception pending, for null or if memory is short.
class PlatformText {
public:
    PlatformText(JNIEnv* env, jstring string);

    explicit operator bool() const { return valid_; }
    const char* get() const { return reinterpret_cast<const char*>(bytes_.get()); }
    size_t length() const { return length_; }

    // The text for a system call. A NUL within it would make it name something else, so then it is "", which names
    // nothing.
    const char* asName() const;

private:
    jsize charCount_;
    Scratch<uint8_t, 768> bytes_;
    size_t length_ = 0;
    bool valid_ = false;
};
