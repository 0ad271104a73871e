// What storage's dump writers share with the rest of storage.
#pragma once

#include "state.h"

namespace st {

// Says in one line what the object is, cut to `size`: "0x... is an instance of java/lang/String", with where it was
// found when `from`, `within` or the field are given. Answers the length written.
int stDescribeObject(char* buffer, size_t size, Object* object, const void* from, const void* within,
                     const FieldBlock* field, const ClassBlock* holder);

// The two words from which every identity hash is derived; a heap dump records them.
uint32_t stHashSeed(int which);

}  // namespace st
