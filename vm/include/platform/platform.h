// How this platform spells paths, libraries, line ends and opening a file to read it.
#pragma once

#include <cstddef>

constexpr char kFileSeparator = '/';
constexpr char kPathSeparator = ':';
constexpr char kFileSeparatorText[] = "/";
constexpr char kPathSeparatorText[] = ":";
constexpr char kLineSeparatorText[] = "\n";

// The flags of `sysOpen` that open a file only for reading (vm/core/files_md.cpp checks them).
constexpr int kOpenForReading = 0;

constexpr char kLibraryPrefix[] = "lib";
constexpr char kLibrarySuffix[] = ".so";

constexpr size_t kMaxPathLength = 4096;  // with the terminator
