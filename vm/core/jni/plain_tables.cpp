// The plain and the traced set: each function in plain/ is one template, built with and without its trace points.

#include <cstdlib>

#include "function_list.h"
#include "plain/arrays.h"
#include "plain/classes.h"
#include "plain/direct_buffers.h"
#include "plain/exceptions.h"
#include "plain/fields.h"
#include "plain/methods.h"
#include "plain/references.h"
#include "plain/strings.h"

namespace jni {
namespace {

#define OWN(slot) .slot = jni_##slot<Traced>,
#define UNTRACED(slot) .slot = jni_##slot,
#define TYPED(slot, family, T, live) .slot = jni_##family<Traced, tp::jni_##slot, T>,
#define ELEMENTS(slot, family, T) .slot = reinterpret_cast<decltype(JNIFunctionTable::slot)>(&jni_##family<Traced>),

template <bool Traced>
JNIFunctionTable makeTable() {
    return {JNI_FUNCTIONS(OWN, UNTRACED, TYPED, ELEMENTS)};
}

}  // namespace
}  // namespace jni

const JNIFunctionTable jniPlainTable = jni::makeTable<false>();
const JNIFunctionTable jniTracedTable = jni::makeTable<true>();
JNIFunctionTable jniLiveTable = jniPlainTable;

// Other threads may be calling through the table. They get the old or the new function of a slot, which act alike.
int jniSetFunctionTable(ExecEnv*, int traced) {
    TRACE_CALL(jniSetFunctionTable, traced);
    const auto* source = reinterpret_cast<void* const*>(traced ? &jniTracedTable : &jniPlainTable);
    auto* live = reinterpret_cast<void**>(&jniLiveTable);
    for (size_t slot = 0; slot < sizeof(JNIFunctionTable) / sizeof(void*); slot++) {
        storeRelaxed(live[slot], source[slot]);
    }
    return 0;
}

void JNICALL jni_FatalError(JNIEnv* env, const char* message) {
    constexpr int32_t kFrameLimit = 100;
    TRACE(jni_FatalError, message);
    jio_fprintf(stderr, "ZIREZ161: FATAL ERROR in native method: %s\n", message ? message : "(null)");
    xePrintStackTrace(eeGetFromJNIEnv(env), kFrameLimit, nullptr);
    std::abort();
}
