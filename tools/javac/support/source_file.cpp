// A source file's text and the start of each of its lines.
#include "support/source_file.h"

#include <algorithm>

namespace javac {

// Records where each line starts, so that a binary search can find the line of an offset. "\r\n"
// counts as one break, and a break at the very end opens no further line.
SourceFile::SourceFile(std::string path, std::string text)
    : path_(std::move(path)), text_(std::move(text)), lineStarts_{0} {
    for (uint32_t next = 1; next < text_.size(); next++) {
        char previous = text_[next - 1];
        if (previous == '\n' || (previous == '\r' && text_[next] != '\n')) lineStarts_.push_back(next);
    }
}

int SourceFile::lineAt(uint32_t offset) const {
    return static_cast<int>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin());
}

std::string_view SourceFile::textOfLine(int line) const {
    std::string_view rest = text().substr(startOfLine(line));
    return rest.substr(0, rest.find_first_of("\r\n"));
}

}  // namespace javac
