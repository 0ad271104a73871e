// Text without the C library's allocator or stdio, which a stopped thread may have locked.
#pragma once

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace trx {

inline void writeAll(int file, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = write(file, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text.remove_prefix(static_cast<size_t>(written));
    }
}

inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Takes the text before the first of `separators` off the front of `rest`, and drops the separator.
inline std::string_view takeUntil(std::string_view& rest, std::string_view separators) {
    size_t end = std::min(rest.find_first_of(separators), rest.size());
    std::string_view piece(rest.data(), end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return piece;
}

// One line of output. What does not fit is cut off.
class Line {
public:
    Line& operator<<(std::string_view text) {
        size_t taken = std::min(text.size(), kCapacity - length_);
        std::copy_n(text.data(), taken, text_ + length_);
        length_ += taken;
        return *this;
    }

    template <typename Number>
    Line& number(Number value, size_t width = 0, int base = 10) {
        char digits[24];
        std::string_view text(digits, std::to_chars(digits, std::end(digits), value, base).ptr);
        return repeat("0", width > text.size() ? width - text.size() : 0) << text;
    }

    Line& real(double value) {
        char digits[32];
        return *this << std::string_view(digits, std::to_chars(digits, std::end(digits), value).ptr);
    }

    Line& repeat(std::string_view text, size_t times) {
        while (times-- > 0) *this << text;
        return *this;
    }

    // The text so far with a line end; more may be added afterwards.
    std::string_view ended() {
        text_[length_] = '\n';
        return {text_, length_ + 1};
    }

    const char* terminated() {
        text_[length_] = '\0';
        return text_;
    }

private:
    static constexpr size_t kCapacity = 1200;

    char text_[kCapacity + 1];
    size_t length_ = 0;
};

// Reports a fault in the user's options.
template <typename... Pieces>
void complain(Pieces... pieces) {
    Line line;
    writeAll(STDERR_FILENO, ((line << "Trace engine: ") << ... << pieces).ended());
}

}  // namespace trx
