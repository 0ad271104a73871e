// Texts that grow. A failed allocation is remembered, so that a text is built in one go and checked once.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "support/host_memory.h"

namespace ci {

template <typename Char, typename Memory>
class BasicText : NonCopyable {
public:
    using View = std::basic_string_view<Char>;

    ~BasicText() { Memory::release(chars_); }

    BasicText& operator<<(View more) {
        if (reserve(size_ + more.size())) {
            std::char_traits<Char>::copy(chars_ + size_, more.data(), more.size());
            truncate(size_ + more.size());
        }
        return *this;
    }
    BasicText& operator<<(Char character) { return *this << View(&character, 1); }
    // Null counts as empty.
    BasicText& operator<<(const Char* more) { return more ? *this << View(more) : *this; }

    void truncate(size_t size) {
        size_ = size;
        if (chars_) chars_[size] = 0;
    }

    bool failed() const { return failed_; }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    View view() const { return {chars(), size_}; }
    const Char* chars() const { return chars_ ? chars_ : &kEmpty; }

    // Hands the terminated text over to the caller; null if any part of it was lost.
    Char* release() {
        if (!reserve(size_)) return nullptr;
        truncate(size_);
        size_ = capacity_ = 0;
        return std::exchange(chars_, nullptr);
    }

private:
    static constexpr Char kEmpty = 0;

    bool reserve(size_t size) {
        if (failed_ || size < capacity_) return !failed_;
        size_t capacity = size + size_ + 1;
        bool fits = size < PTRDIFF_MAX / 2 / sizeof(Char);
        void* grown = fits ? Memory::resize(chars_, capacity * sizeof(Char)) : nullptr;
        failed_ = !grown;
        if (failed_) return false;
        chars_ = static_cast<Char*>(grown);
        capacity_ = capacity;
        return true;
    }

    Char* chars_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    bool failed_ = false;
};

struct HostMemory {
    static void* resize(void* block, size_t size) { return block ? sysRealloc(block, size) : sysMalloc(size); }
    static void release(void* block) {
        if (block) sysFree(block);
    }
};

// For what is needed before the host tables exist.
struct PlatformMemory {
    static void* resize(void* block, size_t size) { return std::realloc(block, size); }
    static void release(void* block) { std::free(block); }
};

using HostText = BasicText<char, HostMemory>;
using PlatformText = BasicText<char, PlatformMemory>;

// The pieces as one new text, or null when memory is short.
template <typename Text = HostText, typename... Pieces>
char* concatenate(const Pieces&... pieces) {
    Text text;
    return (text << ... << pieces).release();
}

// Replaces a host text by the pieces, among which it may be itself. It stays as it was when memory is short.
template <typename... Pieces>
[[nodiscard]] bool assign(char*& text, const Pieces&... pieces) {
    char* joined = concatenate(pieces...);
    if (!joined) return false;
    HostMemory::release(std::exchange(text, joined));
    return true;
}

inline bool isEmpty(const char* text) { return !text || !*text; }

// What follows `prefix` in `text`, or null if the text is null or starts otherwise.
inline const char* afterPrefix(const char* text, std::string_view prefix) {
    return text && std::strncmp(text, prefix.data(), prefix.size()) == 0 ? text + prefix.size() : nullptr;
}

// Takes the text up to the first of the `separators`, and that separator, off `rest`.
inline std::string_view takeUntil(std::string_view& rest, std::string_view separators) {
    size_t end = rest.find_first_of(separators);
    bool separated = end != std::string_view::npos;
    std::string_view taken(rest.data(), separated ? end : rest.size());
    rest.remove_prefix(taken.size() + separated);
    return taken;
}

inline std::string_view takeUntil(std::string_view& rest, char separator) { return takeUntil(rest, {&separator, 1}); }

inline void skipSpaces(std::string_view& text) {
    while (text.starts_with(' ')) text.remove_prefix(1);
}

// Decodes the backslash, "u" and four hexadecimal digits at the start of `text`; -1 when it starts otherwise.
constexpr size_t kUnicodeEscapeLength = 6;
template <typename Char>
int decodeUnicodeEscape(std::basic_string_view<Char> text) {
    if (text.size() < kUnicodeEscapeLength || text[0] != '\\' || text[1] != 'u') return -1;
    int code = 0;
    for (size_t i = 2; i < kUnicodeEscapeLength; i++) {
        int letter = text[i] | 0x20;
        bool isDigit = text[i] >= '0' && text[i] <= '9';
        if (!isDigit && (letter < 'a' || letter > 'f')) return -1;
        code = code * 16 + (isDigit ? text[i] - '0' : letter - 'a' + 10);
    }
    return code;
}

}  // namespace ci
