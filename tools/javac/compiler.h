// The compiler's one entry point: its options, and a run over a set of source files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace javac {

struct Options {
    std::vector<std::string> sourceFiles;
    std::vector<std::string> classPath;
    std::optional<std::string> outputDirectory;  // without one, each class is written beside its source
    bool describesLocals = false;
};

// Compiles the files together. If the program is wrong, prints why, writes nothing and answers false.
// Throws FatalError.
bool compile(const Options& options);

}  // namespace javac
