#pragma once

#include "jni.h"
#include "types.h"

// Lives in the frame of JVM_DoPrivileged while its action runs. A thread's records form a list, newest first.
struct PrivilegedRecord {
    uintptr_t frame;     // that of the native method that called JVM_DoPrivileged
    ClassBlock* caller;  // the class that asked for the privilege
    jobject context;     // may be null
    PrivilegedRecord* previous;
};
