// Small operations on class names; the facade has the others.
#pragma once

#include "types.h"

uint32_t clHashString(const uint16_t* chars, size_t count);

// Derives `packageName` from `name`. False when memory is short; nothing is raised.
bool clSetPackageName(ExecEnv* ee, ClassBlock* clazz);
