// The chunks of a Java stack, and the frames in them.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/environment.h"
#include "native_frame.h"
#include "platform/host.h"

namespace {

// Keeps a Java stack as a doubly linked chain of allocated chunks and places frames in them. All
// growth passes through growStackQuietly, which moves the caller's chunk pointer only on success
// and reports failure as a value; xeExtendStack turns that value into a pending exception. Chunks
// behind the current one are spare: they are reused when large enough and freed when not, so no
// live frame may lie in them.
constexpr int32_t kDefaultChunkWords = 1000;
// The least that holds a base frame with its default local slots, and therefore the floor for the
// configured chunk size.
constexpr int32_t kBaseFrameWords = JavaFrame::kNativeHeaderWords + xe::kDefaultLocalCapacity;

// A chunk's byte count must fit a word, so a larger request counts as beyond the limit.
constexpr int64_t kMaximumChunkWords = INT32_MAX / sizeof(StackSlot);

int64_t chunkWordsFor(int64_t words) { return std::max<int64_t>(words, xeData.hooks.minimumChunkWords); }

void signalGrowthFailure(ExecEnv* ee, xe::Growth failure) {
    if (failure == xe::Growth::OverLimit) {
        xeSignalException(ee, "java/lang/StackOverflowError", nullptr, "JVMXE018: Insufficient Java stack size");
    } else {
        xeSignalOutOfMemory(ee, "JVMXE002:OutOfMemoryError, xeCreateStack failed");
    }
}

// A caller that is a Java method may yet fill its whole operand area, unless its slots have left the chunk.
uint32_t unusedOperandWords(JavaFrame* caller, const MethodBlock* method) {
    if (!method || method->isNative() || !caller->chunk->contains(caller)) return 0;
    // Counts from the start of the caller's frame, header included. If the top stands two words
    // past the header and maxStack is 6, four words stay reserved.
    const int32_t used = caller->top - reinterpret_cast<StackSlot*>(caller);
    return std::max(JavaFrame::kJavaHeaderWords + method->maxStack - used, 0);
}

}  // namespace

// The variable counts words, although the confirmation calls them bytes.
int32_t xeReadMinimumChunkWords() {
    const char* text = ciEnvironmentValue(EnvironmentVariable::MinimumStackChunk);
    if (!text) return kDefaultChunkWords;
    // Text that is not a number reads as 0, and like a negative or tiny value it is raised to the
    // size of a base frame.
    const int32_t words = std::max<int32_t>(std::strtol(text, nullptr, 10), kBaseFrameWords);
    jio_fprintf(stderr, "Java stack chunks set to %d bytes.\n", words);
    return words;
}

// Answers null both for a size beyond the limit and for lack of memory. totalBytes accumulates
// along the chain: a 4000-byte chunk behind another 4000-byte one records 8000.
JavaStackChunk* xeCreateStack(ExecEnv* ee, JavaStackChunk* previous, int32_t words) {
    TRACE_CALL(xeCreateStack, previous, words);
    const int64_t slotCount = chunkWordsFor(words);
    if (slotCount > kMaximumChunkWords) return nullptr;
    const uint32_t slotBytes = slotCount * sizeof(StackSlot);
    auto* chunk = static_cast<JavaStackChunk*>(sysMalloc(sizeof(JavaStackChunk) + slotBytes));
    if (!chunk) return nullptr;
    *chunk = {
        .owner = ee,
        .previous = previous,
        .end = chunk->slots() + slotCount,
        .totalBytes = slotBytes + (previous ? previous->totalBytes : 0),
    };
    // Overwrites the old link, so a chunk that hung there must have been freed first, as
    // growStackQuietly does.
    if (previous) previous->next = chunk;
    return chunk;
}

// Frees this chunk and those after it, not the ones before. The caller must clear any link that
// still leads here; null is accepted and does nothing.
void xeFreeStacks(ExecEnv*, JavaStackChunk* chunk) {
    TRACE_CALL(xeFreeStacks, chunk);
    while (chunk) sysFree(std::exchange(chunk, chunk->next));
}

xe::Growth xe::growStackQuietly(ExecEnv* ee, JavaStackChunk** chunk, int64_t words) {
    if (words < 0) return Growth::OverLimit;
    // The request leaves out the Java frame header, which is added here in 64 bits so that the sum
    // cannot wrap.
    words += JavaFrame::kJavaHeaderWords;
    JavaStackChunk* last = *chunk;
    // A spare chunk that is large enough is taken without another limit check, since its bytes
    // were admitted when it was created.
    if (!last->next || last->next->end - last->next->slots() < words) {
        if (words > kMaximumChunkWords || stackLimitReached(ee, last)) return Growth::OverLimit;
        // A spare chunk that is too small goes together with everything behind it, and its link is
        // cleared first, so a failed allocation leaves no dangling pointer.
        xeFreeStacks(ee, std::exchange(last->next, nullptr));
        if (!xeCreateStack(ee, last, static_cast<int32_t>(words))) return Growth::NoMemory;
    }
    *chunk = last->next;
    return Growth::Done;
}

bool xe::stackLimitReached(ExecEnv* ee, JavaStackChunk* chunk) {
    // Assumes that the next chunk will be as large as this one. With 8000 bytes in the chain and a
    // last chunk of 4000, growth needs a limit of at least 12000.
    const int64_t ownBytes = (chunk->end - chunk->slots()) * int64_t{sizeof(StackSlot)};
    return chunk->totalBytes + ownBytes > jvm.xm.xmGetJavaStackSize(ee);
}

bool xeExtendStack(ExecEnv* ee, JavaStackChunk** chunk, StackSlot** position, StackSlot** locals, int32_t copyWords,
                   int32_t skipWords, int32_t words) {
    TRACE_CALL(xeExtendStack, *chunk, skipWords, words);
    // A negative count is passed on unchanged, since adding skipWords could make it look valid.
    const xe::Growth growth = xe::growStackQuietly(ee, chunk, words < 0 ? words : int64_t{skipWords} + words);
    if (growth != xe::Growth::Done) {
        signalGrowthFailure(ee, growth);
        return false;
    }
    StackSlot* start = (*chunk)->slots();
    *position = start + skipWords;
    // The first copyWords locals move to the start of the new chunk and the caller's pointer
    // follows them. The position lies skipWords from the same start.
    if (locals) {
        std::copy_n(*locals, copyWords, start);
        *locals = start;
    }
    return true;
}

bool xeGrowStack(ExecEnv* ee, JavaStackChunk** chunk, StackSlot** position, int32_t words) {
    return xeExtendStack(ee, chunk, position, nullptr, 0, 0, words);
}

StackSlot* xe::placeFrameInNextChunk(ExecEnv* ee, JavaStackChunk** chunk, int32_t capacity) {
    constexpr int32_t kExtraHeaderWords = JavaFrame::kNativeHeaderWords - JavaFrame::kJavaHeaderWords;
    // growStackQuietly adds only a Java header, so the extra words of a native one are added here.
    // A capacity out of range goes through unaltered, because the addition could overflow, and is
    // refused there as over the limit.
    const bool sensible = capacity >= 0 && capacity <= kMaximumChunkWords;
    StackSlot* place = nullptr;
    return xeGrowStack(ee, chunk, &place, sensible ? capacity + kExtraHeaderWords : capacity) ? place : nullptr;
}

// The frame sits at the very start of the chunk with an empty slot area. Members not named in the
// initialiser, such as the link to a previous frame, get their default values.
JavaFrame* xeInitLocalFrame(ExecEnv*, JavaStackChunk* chunk, int32_t capacity) {
    TRACE_CALL(xeInitLocalFrame, chunk, capacity);
    auto* frame = reinterpret_cast<JavaFrame*>(chunk->slots());
    *frame = {
        .constantPool = pointerTo<void>(JavaFrame::kBaseFrameMark),
        .top = frame->slots(),
        .chunk = chunk,
        .flags = JavaFrame::kBaseFrameFlags,
        .capacity = capacity,
    };
    return frame;
}

JavaFrame* xeCreateNativeFrame(ExecEnv* ee, JavaFrame* previous, int32_t argumentWords, MethodBlock* method,
                               NativeFrameKind kind, int32_t capacity) {
    TRACE_CALL(xeCreateNativeFrame, previous, kind, capacity);
    if (kind == NativeFrameKind::NativeMethod) {
        return xe::pushNativeFrame(ee, previous, argumentWords, method, capacity);
    }

    // A frame for local references has no method of its own. The method passed in is the caller's
    // and serves only to compute how many operand words to leave free; argumentWords is not used
    // on this path.
    JavaFrame* frame = xe::pushNativeFrame(ee, previous, unusedOperandWords(previous, method), nullptr, capacity);
    if (frame && ee->execMode != kExecModeNoExceptionObjects) ee->execMode = kExecModeInterpreting;
    return frame;
}

JavaFrame* xeDeleteNativeFrame(ExecEnv* ee) {
    TRACE_CALL(xeDeleteNativeFrame, ee->currentFrame);
    return xe::popNativeFrame(ee, ee->currentFrame);
}
