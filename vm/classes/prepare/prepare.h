// Preparation gives a class what its instances and invocations need: field offsets, the collector's reference map,
// and the method and interface tables.
//
// It takes no lock. Threads that prepare one class at once compute the same results; each structure is built in
// private, published by compare-and-swap, and then vouched for by a state bit. A step that fails publishes nothing,
// so every later attempt fails in the same way.
#pragma once

#include "types.h"

// The supertypes must be prepared. Answers false at a failure, which leaves an exception pending, as do the steps'
// answers of false.
bool clPrepareClass(ExecEnv* ee, ClassBlock* clazz);

bool clLayoutFields(ExecEnv* ee, ClassBlock* clazz);
bool clBuildMethodTable(ExecEnv* ee, ClassBlock* clazz);
