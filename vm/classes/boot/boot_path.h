// The boot loader reads class files itself, from the directories and archives of the boot class path.
#pragma once

#include "types.h"

enum class ClassPathEntryKind : uint32_t { Directory = 0, Archive = 1 };

struct ClassPathEntry {
    ClassPathEntryKind kind;
    void* archive;     // the class library's handle
    const char* path;  // as it was written
};

// Binds the class library's archive reader. False after a message.
bool clLoadZipLibrary(ExecEnv* ee);
// Makes an entry of each element that exists and can be opened.
bool clOpenBootClassPath(ExecEnv* ee, const char* path);

// Raises nothing for a class that no entry has.
ClassBlock* clLoadClassFromBootPath(ExecEnv* ee, const char* name);

// The table of the boot packages. A package is recorded under its interned name, unless it has none.
void clInitBootPackages();
bool clIsBootPackageKnown(const char* packageName);
// False when memory is short; nothing is raised.
bool putPackage(ExecEnv* ee, const char* packageName, const char* location);
