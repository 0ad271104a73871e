// The set that -Xcheck:jni and -Xcheck:nabounds give every thread. Each wrapper in checked/ tests the thread's state
// and its arguments, and then calls the live table, so the checks combine with the plain or the traced set.

#include "checked/arrays.h"
#include "checked/classes.h"
#include "checked/members.h"
#include "checked/strings.h"
#include "function_list.h"

#define OWN(slot) .slot = jni::checked_jni_##slot,
#define TYPED(slot, family, T, live) \
    .slot = jni::checked_jni_##family<tp::checked_jni_##slot, &JNIFunctionTable::live, T>,
#define ELEMENTS(slot, family, T) TYPED(slot, family, T, slot)

constinit const JNIFunctionTable jniCheckedTable = {JNI_FUNCTIONS(OWN, OWN, TYPED, ELEMENTS)};
