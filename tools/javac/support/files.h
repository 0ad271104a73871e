// The files that the compiler reads and writes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace javac {

// The contents of a regular file, or nothing if it cannot be read.
std::optional<std::string> readFile(const std::string& path);

struct OutputFile {
    std::string path;
    std::string contents;
};

// Creates missing directories on the way. After a failure it removes what it wrote, and throws FatalError.
void writeFiles(std::span<const OutputFile> files);

bool isDirectory(const std::string& path);

// Whether the last name of a path is spelt on disk as it is given. Windows finds a file by any case of its name, where
// a search path must not: a package "bag" beside the class Bag would find Bag.java as the source of a class "bag".
bool hasExactName(const std::string& path);

// The names of the files in a directory, sorted, without its subdirectories; none if it cannot be read.
std::vector<std::string> fileNamesIn(const std::string& directory);

#ifdef _WIN32
// Names are UTF-8 throughout the compiler, as class names are; Windows takes them in UTF-16.
std::string utf8Of(const wchar_t* text);
#endif

// What precedes the last "/", or "." for a bare file name.
std::string directoryOf(const std::string& path);
std::string fileNameOf(const std::string& path);

}  // namespace javac
