// Source files and positions in them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace javac {

// Holds a file's text with its line starts, so that a position can be just a pointer and a byte
// offset whose line is worked out on demand.
class SourceFile {
public:
    SourceFile(std::string path, std::string text);

    const std::string& path() const { return path_; }
    std::string_view text() const { return text_; }

    // Lines count from 1.
    int lineAt(uint32_t offset) const;
    // The line must be one that the file has, as the index is not checked.
    uint32_t startOfLine(int line) const { return lineStarts_[line - 1]; }
    std::string_view textOfLine(int line) const;

private:
    std::string path_;
    std::string text_;
    std::vector<uint32_t> lineStarts_;
};

struct Position {
    // Not owned: the file must outlive its positions, and must be set before `line` is called.
    const SourceFile* file = nullptr;
    uint32_t offset = 0;  // in bytes

    int line() const { return file->lineAt(offset); }
    bool operator==(const Position&) const = default;
};

}  // namespace javac
