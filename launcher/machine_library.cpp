// Finding the machine's library beside the launcher, and the few calls of the launcher that differ by platform.
#include "machine_library.h"

#include <dlfcn.h>
#include <malloc.h>
#include <sys/personality.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string machinePath() {
    char launcher[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", launcher, sizeof launcher);
    std::string path(launcher, length < 0 ? 0 : length);
    return path.substr(0, path.rfind('/') + 1) + "heirloom/libjvm.so";
}

}  // namespace

// Global, so that native libraries find the machine's exports without being linked to it. Names are not decorated.
void* findMachineEntry(const char* name, int) {
    void* machine = dlopen(machinePath().c_str(), RTLD_LAZY | RTLD_GLOBAL);
    void* function = machine ? dlsym(machine, name) : nullptr;
    if (!function) fprintf(stderr, "Error: cannot load the Java virtual machine: %s\n", dlerror());
    return function;
}

void setEnvironmentVariable(const char* name, const char* value) { setenv(name, value, true); }

void shareOneAllocationArena() { mallopt(M_ARENA_MAX, 1); }

void loadLibrariesAtFixedAddresses(char** argv) {
    int current = personality(0xffffffff);
    if (current < 0 || (current & ADDR_NO_RANDOMIZE) != 0) return;
    if (personality(current | ADDR_NO_RANDOMIZE) < 0) return;
    execv("/proc/self/exe", argv);
    personality(current);  // the machine refuses a worker whose layout then differs from its master's
}
