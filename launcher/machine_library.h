// Where the launcher meets the operating system: the machine's library, which lies beside it wherever the home has been
// moved, and the environment.
#pragma once

// An export of the machine, found under the name that this platform gives a function of that name with so many bytes
// of arguments. Null, after a message on standard error, when the library or the export cannot be had.
void* findMachineEntry(const char* name, int argumentBytes);

void setEnvironmentVariable(const char* name, const char* value);

// The processes of a machine set share blocks that hold addresses of the machine's code, so every one of them must
// load its libraries where the others did. Where the system places them anywhere, the launcher starts itself again
// without that.
void loadLibrariesAtFixedAddresses(char** argv);

// Every thread of the machine allocates a little as it starts. Where the C library would give each its own arena, which
// costs the address space, the pages and the changes of the mappings that every other thread then waits for, the
// threads share one instead, and keep their own caches of small blocks in front of it.
void shareOneAllocationArena();
