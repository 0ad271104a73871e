// The bootstrap of the well-known classes, as linking sees it.
#pragma once

#include "types.h"

// Runs before the supertypes of any class are resolved while `clData.bootstrapping` is set.
bool clBootstrapClasses(ExecEnv* ee, ClassBlock* clazz);

// The class flags that a class of the boot loader has because of its name, and hands down to its subclasses.
uint32_t clInheritableBootFlags(const char* name);
