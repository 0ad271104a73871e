// Printing errors with their source line and a caret.
#include "support/diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace javac {
namespace {

// Collects what was recorded during a run into one report and writes it to standard error in a
// single call. Both lists are first put in order of place and thinned to one report for each
// place. Each remaining one is then formatted with its source line and a caret, up to a limit for
// each list. Notes about deprecation and the totals come last.
constexpr size_t kMaxErrorsShown = 100;

// Tabs are copied so that the caret lines up however wide they are shown.
std::string caretAfter(std::string_view lineStart) {
    // A UTF-8 continuation byte adds nothing, so a character of several bytes takes one column: a
    // tab and a two-byte letter give a tab, one space and the caret.
    std::string caret;
    for (char byte : lineStart) {
        bool continuesCharacter = (byte & 0xC0) == 0x80;
        if (!continuesCharacter) caret += byte == '\t' ? '\t' : ' ';
    }
    return caret + '^';
}

std::string format(const CompileError& error, std::string_view kind) {
    const SourceFile& file = *error.position.file;
    int line = error.position.line();
    std::string_view text = file.textOfLine(line);
    // Only the message needs converting, because the names in it are in modified UTF-8. An offset
    // past the end of the line's text puts the caret right after its last character.
    return describe(file.path(), ":", std::to_string(line), ": ", kind, toStandardUtf8(error.message), "\n", text, "\n",
                    caretAfter(text.substr(0, error.position.offset - file.startOfLine(line))), "\n");
}

auto placeOf(const CompileError& error) { return std::tie(error.position.file->path(), error.position.offset); }

void sortByPlace(std::vector<CompileError>& reports) {
    // The sort must come first, since `unique` drops only neighbours. Being stable, it keeps the
    // report that was recorded first at a place, which is the one that survives.
    std::ranges::stable_sort(reports, {}, placeOf);
    reports.erase(std::ranges::unique(reports, {}, placeOf).begin(), reports.end());
}

std::string count(size_t number, std::string_view noun) {
    return describe(std::to_string(number), " ", noun, number == 1 ? "\n" : "s\n");
}

}  // namespace

void failNewerSyntax(Position position, std::string_view feature) {
    fail(position, feature, " are not supported: only Java 1.4 is accepted");
}

void Diagnostics::print() {
    sortByPlace(errors_);
    sortByPlace(warnings_);
    std::string report;
    for (size_t i = 0; i < std::min(errors_.size(), kMaxErrorsShown); i++) report += format(errors_[i], "");
    for (size_t i = 0; i < std::min(warnings_.size(), kMaxErrorsShown); i++) report += format(warnings_[i], "warning: ");
    if (filesUsingDeprecation_.size() == 1) {
        report += describe("Note: ", filesUsingDeprecation_[0]->path(), " uses or overrides a deprecated API.\n");
    } else if (filesUsingDeprecation_.size() > 1) {
        report += "Note: Some input files use or override a deprecated API.\n";
    }
    if (!filesUsingDeprecation_.empty()) report += "Note: Recompile with -deprecation for details.\n";
    // The totals count what is left after thinning, not what was printed: 150 errors at different
    // places show 100 and end with "150 errors".
    if (!errors_.empty()) report += count(errors_.size(), "error");
    if (!warnings_.empty()) report += count(warnings_.size(), "warning");
    std::fwrite(report.data(), 1, report.size(), stderr);
}

}  // namespace javac
