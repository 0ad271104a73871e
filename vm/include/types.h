// The records that every component passes around, by name only, so that a header need not include their definitions.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "every record layout of the machine assumes 32-bit addresses");

struct JvmInstance;  // instance.h
struct ExecEnv;      // threads/exec_env.h
struct Object;       // storage/object.h
struct ClassBlock;   // classes/class_model.h, like the next three
struct MethodBlock;
struct FieldBlock;
struct MethodTable;
struct sys_thread_t;  // the host's thread and monitor, opaque to the machine
struct sys_mon_t;
