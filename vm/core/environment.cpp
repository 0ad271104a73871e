// The one place where the machine reads its environment. Each read is made when it is asked for, as a component's
// start-up needs it, so that a variable set by an embedder before that is seen.
#include "core/environment.h"

#include <cstdlib>

namespace {

constexpr const char* kNames[] = {
#define ENVIRONMENT_NAME(enumerator, name) name,
    CI_ENVIRONMENT_VARIABLES(ENVIRONMENT_NAME)
#undef ENVIRONMENT_NAME
};

}  // namespace

const char* ciEnvironmentValue(EnvironmentVariable variable) {
    return std::getenv(kNames[static_cast<size_t>(variable)]);
}

const char* ciEnvironmentValueNamed(const char* name) { return std::getenv(name); }
