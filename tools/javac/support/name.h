// Interned names.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace javac {

// An interned identifier, compared by address. Like all text in the compiler it is in the class file's modified UTF-8.
class Name {
public:
    Name() = default;
    explicit Name(std::string_view text);

    const std::string& str() const { return *text_; }
    bool empty() const { return text_ == &kEmpty; }
    bool operator==(const Name&) const = default;

    struct Hash {
        size_t operator()(Name name) const { return reinterpret_cast<size_t>(name.text_); }
    };

private:
    static inline const std::string kEmpty;
    const std::string* text_ = &kEmpty;
};

// Never iterate over one of these: the order depends on addresses, and the output must not.
template <class Value>
using NameMap = std::unordered_map<Name, Value, Name::Hash>;

void appendModifiedUtf8(std::string& text, char16_t unit);

// Converts modified UTF-8 to the standard form, for file names and messages.
std::string toStandardUtf8(std::string_view text);

std::string replaceAll(std::string text, char from, char to);

}  // namespace javac
