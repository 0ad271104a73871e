#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace javac {

// The contents of a regular file, or nothing if it cannot be read.
std::optional<std::string> readFile(const std::string& path);

// Creates missing directories on the way. Throws FatalError.
void writeFile(const std::string& path, std::string_view contents);

bool isDirectory(const std::string& path);

// What precedes the last "/", or "." for a bare file name.
std::string directoryOf(const std::string& path);
std::string fileNameOf(const std::string& path);

}  // namespace javac
