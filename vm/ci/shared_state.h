// The core's words of the anchor block, which a master machine fills for its workers.
#pragma once

#include "assertions.h"
#include "instance.h"

struct CoreSharedState {
    char** propertyValues;  // one for each shared property; null where the master has none
    AssertionSettings assertions;

    static CoreSharedState& get() {
        return *pointerTo<CoreSharedState>(addressOf(jvm.sharedPropertyArea) + kAnchorBlockSize -
                                           sizeof(CoreSharedState));
    }
};
static_assert(sizeof(CoreSharedState) == 20);
