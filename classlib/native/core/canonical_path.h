#pragma once

#include "jni.h"

// Room for any canonical path, with its terminator.
constexpr int kLongestCanonicalPath = 4096;

// Makes a path absolute and resolves its links, "." and ".."; the file need not exist. Answers 0, or -1 with errno set.
// The machine uses it for the boot class path.
extern "C" JNIEXPORT int JNICALL Canonicalize(const char* path, char* out, int size);
