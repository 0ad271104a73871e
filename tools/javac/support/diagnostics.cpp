// Printing errors with their source line and a caret.
#include "support/diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace javac {
namespace {

constexpr size_t kMaxErrorsShown = 100;

// Tabs are copied so that the caret lines up however wide they are shown.
std::string caretAfter(std::string_view lineStart) {
    std::string caret;
    for (char byte : lineStart) {
        bool continuesCharacter = (byte & 0xC0) == 0x80;
        if (!continuesCharacter) caret += byte == '\t' ? '\t' : ' ';
    }
    return caret + '^';
}

std::string format(const CompileError& error) {
    const SourceFile& file = *error.position.file;
    int line = error.position.line();
    std::string_view text = file.textOfLine(line);
    return describe(file.path(), ":", std::to_string(line), ": ", toStandardUtf8(error.message), "\n", text, "\n",
                    caretAfter(text.substr(0, error.position.offset - file.startOfLine(line))), "\n");
}

}  // namespace

void failNewerSyntax(Position position, std::string_view feature) {
    fail(position, feature, " are not supported: only Java 1.4 is accepted");
}

void Diagnostics::print() {
    if (errors_.empty()) return;
    auto place = [](const CompileError& error) { return std::tie(error.position.file->path(), error.position.offset); };
    std::ranges::stable_sort(errors_, {}, place);
    errors_.erase(std::ranges::unique(errors_, {}, place).begin(), errors_.end());

    std::string report;
    for (size_t i = 0; i < std::min(errors_.size(), kMaxErrorsShown); i++) report += format(errors_[i]);
    report += describe(std::to_string(errors_.size()), errors_.size() == 1 ? " error\n" : " errors\n");
    std::fwrite(report.data(), 1, report.size(), stderr);
}

}  // namespace javac
