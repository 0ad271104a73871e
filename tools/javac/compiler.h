// The compiler's one entry point: its options, and a run over a set of source files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace javac {

// The release whose language is accepted: before 1.4, `assert` is an identifier.
enum class SourceRelease { Java12 = 2, Java13 = 3, Java14 = 4 };

// The class-file version written, from 45.3 for 1.1 to 48.0 for 1.4.
struct ClassVersion {
    int major = 48;
    int minor = 0;
};

// Which debugging attributes the class files carry; without -g, the lines and the source file's name.
struct DebugInfo {
    bool lines = true;
    bool source = true;
    bool vars = false;
};

struct Options {
    std::vector<std::string> sourceFiles;
    std::vector<std::string> classPath;   // the boot classes, the extensions, then the user's
    std::vector<std::string> sourcePath;  // where sources of classes that no class file holds are found
    std::optional<std::string> outputDirectory;  // without one, each class is written beside its source
    std::string encoding = "UTF-8";
    SourceRelease source = SourceRelease::Java14;
    ClassVersion target;
    DebugInfo debug;
    bool verbose = false;
    bool showsWarnings = true;
    bool showsDeprecation = false;
};

// Compiles the files together. If the program is wrong, prints why, writes nothing and answers false.
// Throws FatalError.
bool compile(const Options& options);

}  // namespace javac
