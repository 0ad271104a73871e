#pragma once

#include "types.h"

// A shared class is locked through the thread's own copy of it. Any other object is its own lock.
Object* lkThreadClassObject(ExecEnv* ee, Object* object);

// The builds of the hot operations that have entry and exit trace points.
void lkMonitorEnterTraced(ExecEnv* ee, Object* object);
int lkMonitorExitTraced(ExecEnv* ee, Object* object);
void lkNotifyFlatContenderTraced(ExecEnv* ee, Object* object);
