// Small operations on class names; the facade has the others.
#pragma once

#include "types.h"

uint32_t clHashString(const uint16_t* chars, size_t count);

// Derives `packageName` from `name`. False when memory is short; nothing is raised.
bool clSetPackageName(ExecEnv* ee, ClassBlock* clazz);

// The bytes of the one type that starts at `element` in a signature. It never reaches beyond the end of the text.
size_t clSignatureElementLength(const char* element);
