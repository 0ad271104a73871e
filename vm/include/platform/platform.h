// How this platform spells paths, libraries and line ends.
#pragma once

#include <stddef.h>

constexpr char kFileSeparator = '/';
constexpr char kPathSeparator = ':';
constexpr char kFileSeparatorText[] = "/";
constexpr char kPathSeparatorText[] = ":";
constexpr char kLineSeparatorText[] = "\n";

constexpr char kLibraryPrefix[] = "lib";
constexpr char kLibrarySuffix[] = ".so";

constexpr size_t kMaxPathLength = 4096;  // with the terminator
