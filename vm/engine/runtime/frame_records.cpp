// The frame walk as records. It goes through the facade, where a compiler library may have put its own primitives.

#include <iterator>

#include "engine_services.h"

namespace {

constexpr const char* kAssertionTexts[] = {
    "",
    "Unsafe glue code - exec_mode (A) set to Bytecode (JNI-to-Java/pushLocalFrame)",
    "Unsafe glue code - exec_mode (A) reset from Bytecode (JNI-to-Java/popLocalFrame)",
    "Unsafe glue code - currframe is obsolete frame (xeRun*Method/xeCreateNativeFrame)",
    "Unsafe glue code - currframe is redundant frame (xeRun*Method/xeDeleteNativeFrame)",
    "WRONG MESSAGE",
};
// The last text doubles as the fallback, so a new one must go in before it.
constexpr int32_t kWrongMessage = std::size(kAssertionTexts) - 1;

}  // namespace

int32_t afiStart(AfiFrameRecord* record) {
    record->reserved = 0;
    jvm.xe.xeFrameFirst(record->ee, &record->iterator);
    return 0;
}

int32_t afiNext(AfiFrameRecord* record) {
    FrameIterator* iterator = &record->iterator;
    if (!jvm.xe.xeFrameValid(iterator)) {
        afiEnd(record);
        return 1;
    }
    // Read the frame before stepping on, since the iterator then stands on the next one. At the
    // end of the walk the record keeps its last frame.
    record->frame = {jvm.xe.xeFrameMethod(iterator), jvm.xe.xeFramePC(iterator), jvm.xe.xeFrameIsCompiled(iterator)};
    jvm.xe.xeFrameNext(iterator);
    return 0;
}

// Nothing is held between steps, which lets afiWalkAll return early without calling this.
void afiEnd(AfiFrameRecord*) {}

int32_t afiWalkAll(AfiWalkRecord* walk) {
    TRACE_CALL(afiWalkAll, walk->ee, walk->capacity);
    walk->count = 0;
    walk->reserved = 0;
    AfiFrameRecord record;
    record.ee = walk->ee;
    for (afiStart(&record); afiNext(&record) == 0; walk->count++) {
        // Zero capacity only counts the frames; the entries are never touched.
        if (walk->capacity == 0) continue;
        // Full is noticed only when a further frame turns up: with capacity 2, two frames return
        // 0, while three return 1 with count 2.
        if (walk->count == walk->capacity) return 1;
        walk->entries()[walk->count] = record.frame;
    }
    return 0;
}

void afiFormatAssert(char* destination, int32_t index) {
    // Index -1 or 6 becomes 5 and prints number 005 with the fallback text.
    if (index < 0 || index > kWrongMessage) index = kWrongMessage;
    jio_snprintf(destination, kAfiAssertSize, "AFI XEtsl  %03d: %s", index, kAssertionTexts[index]);
}
