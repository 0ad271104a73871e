// How this platform spells paths, libraries, line ends and opening a file to read it.
#pragma once

#include <cstddef>

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

constexpr char kFileSeparator = kWindows ? '\\' : '/';
constexpr char kPathSeparator = kWindows ? ';' : ':';
constexpr char kFileSeparatorText[] = {kFileSeparator, '\0'};
constexpr char kPathSeparatorText[] = {kPathSeparator, '\0'};
constexpr const char* kLineSeparatorText = kWindows ? "\r\n" : "\n";

// The flags of `sysOpen` that open a file only for reading (vm/core/files_md.cpp checks them).
constexpr int kOpenForReading = 0;

constexpr const char* kLibraryPrefix = kWindows ? "" : "lib";
constexpr const char* kLibrarySuffix = kWindows ? ".dll" : ".so";

// With the terminator. Windows allows longer names than its own MAX_PATH.
constexpr size_t kMaxPathLength = kWindows ? 1024 : 4096;
