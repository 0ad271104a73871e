/*
 * Points the block's entries for shared memory and named mutexes at functions that panic with the
 * feature's name and never return.
 */
#include "unbuilt.h"

#include <cstdlib>

#include "tables.h"

namespace host {
namespace {

// Named arrays, since a string literal cannot be a template argument.
constexpr char kSharedMemory[] = "shared memory";
constexpr char kNamedMutexes[] = "named mutexes";

[[noreturn]] void notBuilt(const char* feature) {
    // Without the call-back, or if it returns, `abort` still ends the process.
    if (machine.panic != nullptr) machine.panic("the host library does not have %s yet", feature);
    abort();
}

// `Result` and `Arguments` are deduced from the type of the entry assigned to, so one template
// fits every signature.
template <const char* Feature, typename Result, typename... Arguments>
Result refuse(Arguments...) {
    notBuilt(Feature);
}

}  // namespace

void fillUnbuiltEntries(VhalBlock& block) {
    block.vhCreateSharedMemory = refuse<kSharedMemory>;
    block.vhOpenSharedMemory = refuse<kSharedMemory>;
    block.vhCreateNamedMutex = refuse<kNamedMutexes>;
    block.vhCloseNamedMutex = refuse<kNamedMutexes>;
    block.vhOpenNamedMutex = refuse<kNamedMutexes>;
    block.vhObtainNamedMutex = refuse<kNamedMutexes>;
    block.vhReleaseNamedMutex = refuse<kNamedMutexes>;
    block.vhQueryNamedMutex = refuse<kNamedMutexes>;
}

}  // namespace host
