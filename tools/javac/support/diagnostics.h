// Compile errors and their report.
#pragma once

// An error is thrown where it is found and caught at the nearest statement or declaration, which is then skipped. No
// stage runs after one that reported errors, so no code has to cope with half-resolved trees.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/name.h"
#include "support/source_file.h"

namespace javac {

// A fault in the program being compiled.
struct CompileError {
    Position position;
    std::string message;
};

// A fault in the surroundings, such as an unreadable file. It ends the run.
struct FatalError {
    std::string message;
};

inline void appendTo(std::string& message, std::string_view text) { message += text; }
inline void appendTo(std::string& message, Name name) { message += name.str(); }

// Joins anything that has an `appendTo`.
template <class... Pieces>
std::string describe(const Pieces&... pieces) {
    std::string message;
    (appendTo(message, pieces), ...);
    return message;
}

template <class... Pieces>
[[noreturn, gnu::cold]] void fail(Position position, const Pieces&... pieces) {
    throw CompileError{position, describe(pieces...)};
}

[[noreturn]] void failNewerSyntax(Position position, std::string_view feature);

class Diagnostics {
public:
    template <class... Pieces>
    [[gnu::cold]] void error(Position position, const Pieces&... pieces) {
        errors_.push_back({position, describe(pieces...)});
    }

    // Runs the action and records the error that it may throw. Answers whether it ran to its end.
    template <class Action>
    bool attempt(Action&& action) {
        try {
            action();
            return true;
        } catch (CompileError& error) {
            errors_.push_back(std::move(error));
            return false;
        }
    }

    bool hasErrors() const { return !errors_.empty(); }

    // Warnings are shown only if asked for; a use of a deprecated part of an API is then a warning, and otherwise
    // only its file is named, in a note.
    void showWarnings(bool shows) { showsWarnings_ = shows; }
    void showDeprecation(bool shows) { showsDeprecation_ = shows; }

    template <class... Pieces>
    void warning(Position position, const Pieces&... pieces) {
        if (showsWarnings_) warnings_.push_back({position, describe(pieces...)});
    }

    template <class... Pieces>
    void deprecatedUse(Position position, const Pieces&... pieces) {
        if (showsDeprecation_) {
            warnings_.push_back({position, describe(pieces...)});
        } else if (std::ranges::find(filesUsingDeprecation_, position.file) == filesUsingDeprecation_.end()) {
            filesUsingDeprecation_.push_back(position.file);
        }
    }

    // Writes the errors and warnings to standard error, by file and position, then the notes and the counts.
    void print();

private:
    std::vector<CompileError> errors_;
    std::vector<CompileError> warnings_;
    std::vector<const SourceFile*> filesUsingDeprecation_;
    bool showsWarnings_ = true;
    bool showsDeprecation_ = false;
};

}  // namespace javac
