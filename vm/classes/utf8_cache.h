// The parts of the UTF-8 cache that are not in the facade.
#pragma once

#include "types.h"

// Interns the well-known names. False when memory is short.
bool clInitUTF8Cache(ExecEnv* ee);

uint32_t clUTF8Hash(const char* bytes, size_t length);

// The traced build of clAddUTF8String.
const char* clAddUTF8StringHighUse(ExecEnv* ee, const char* bytes, size_t length, ClassBlock* owner);

// Frees those texts of the class's constant pool that nobody else has been given. Its Utf8 entries, and so its names,
// are unusable afterwards.
void clReleaseUTF8Strings(ExecEnv* ee, ClassBlock* clazz);
