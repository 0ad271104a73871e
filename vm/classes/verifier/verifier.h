// The bytecode verifier, as the rest of class loading sees it.
#pragma once

#include "types.h"

// The supertypes must be resolved; the class need not be prepared. False leaves an exception pending.
bool clVerifyClass(ExecEnv* ee, ClassBlock* clazz);
