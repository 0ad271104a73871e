#pragma once

#include "jni.h"

// Makes a path absolute and resolves its links, "." and ".."; the file need not exist. Answers 0, or -1 with errno set.
// The machine uses it for the boot class path.
extern "C" JNIEXPORT int JNICALL Canonicalize(const char* path, char* out, int size);
