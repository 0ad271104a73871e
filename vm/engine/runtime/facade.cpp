// The engine's start-up, its state words and its section of a text dump.

#include <cstddef>
#include <cstring>

#include "engine/interpreter.h"
#include "engine_services.h"
#include "storage/shared_area.h"

// The facade is given the address of this object, and xeInit resets the contents in place. What a
// compiler library stores here has to come after that reset.
XeDataArea xeData;

namespace {

constexpr int32_t kMaximumThresholdOption = 2000;
constexpr const char* kDefaultCompiler = "vorc";

// A compiler library may later put its own primitives in these slots.
void mmiInitFrameInterface(xeFacade* facade) { XE_FRAME_SLOTS(FILL_FACADE_SLOT, SKIP_FACADE_SLOT) }

// From word 9 on the words are a compiler library's hooks, and none is given until a library gives it.
void xeClearJitHooks(JitHooks& hooks) {
    // Nine words of four bytes put classInit at byte 36. A field inserted before it stops the
    // build here, while a field added after it is cleared along with the hooks.
    static_assert(offsetof(JitHooks, classInit) == 9 * sizeof(uint32_t));
    auto* first = reinterpret_cast<std::byte*>(&hooks.classInit);
    std::memset(first, 0, reinterpret_cast<std::byte*>(&hooks + 1) - first);
}

// The whole area is reset first, so the values set below start from zeroed fields. The minimum
// chunk size is stored after the hooks are cleared.
void initDataArea() {
    xeData = {};
    xeData.header = FacadeHeader::of("XEDA", sizeof(XeDataArea), 1, 1);
    xeData.hooks.jitActive = 1;
    xeClearJitHooks(xeData.hooks);
    xeData.hooks.minimumChunkWords = xeReadMinimumChunkWords();
}

// A worker runs its master's compiler or none.
bool workerMayUseCompiler(JvmInstance* instance, const char* compiler) {
    // No setting, an empty one and "NONE" all mean that the worker asks for no compiler, which is
    // always allowed.
    if (!compiler || !*compiler || std::strcmp(compiler, "NONE") == 0) return true;
    const char* mastersCompiler = instance->ci.ciGetSharedProperty(eeGetCurrentExecEnv(), "java.compiler");
    if (mastersCompiler && std::strcmp(compiler, mastersCompiler) == 0) return true;
    // The default compiler also passes when the master has started its compiler, even if the
    // master's property is absent or differs. With no such property and masterStarted set, "vorc"
    // is accepted and another name is refused.
    return std::strcmp(compiler, kDefaultCompiler) == 0 && instance->sharedPropertyArea->compiler.masterStarted;
}

bool xeInitCompilerSetting(JvmInstance* instance) {
    // The master empties the shared record at its own start, so workers do not see marks from
    // before.
    if (instance->mode == InstanceMode::Master) instance->sharedPropertyArea->compiler = {};
    if (instance->mode != InstanceMode::Worker || workerMayUseCompiler(instance, ciPropertyValue("java.compiler"))) {
        return true;
    }
    jio_fprintf(stderr, "JVMXE016: Invalid JIT setting for Worker JVM\n");
    return false;
}

// One lookup serves both reading and writing, because it answers a reference to the word.
// QuickStart is not among the cases: it is read from the options, so an attempt to set it panics.
int32_t& writableState(ExecEnv* ee, XeState state) {
    switch (state) {
        case XeState::JitActive: return xeData.hooks.jitActive;
        case XeState::InstructionProfiling: return xeData.hooks.instructionProfiling;
        case XeState::JavaThreshold: return xeData.javaThreshold;
        case XeState::ThresholdSpread: return xeData.thresholdSpread;
        default: break;
    }
    xmPanic(ee, kPanicFatal, "Unexpected request to set XE state: %d", static_cast<int32_t>(state));
    // The compiler may assume that this point is not reached, so the panic above must not return.
    __builtin_unreachable();
}

}  // namespace

int xeInit(JvmInstance* instance, xeFacade* facade) {
    TRACE_CALL(xeInit, instance, facade);
    TRACE(xeFacadeChecked);
    XE_STATE_AND_STACK_SLOTS(FILL_FACADE_SLOT)
    mmiInitFrameInterface(facade);
    XE_SERVICE_SLOTS(FILL_FACADE_SLOT, SKIP_FACADE_SLOT)
    facade->data = &xeData;
    initDataArea();
    // The steps run left to right and stop at the first failure: a worker with a refused compiler
    // does not get as far as the thresholds. Both come after initDataArea, which would wipe
    // whatever they put in the area.
    return xeInitCompilerSetting(instance) && mmiInitThresholds(instance) ? 0 : -1;
}

int32_t xeGetState(ExecEnv* ee, XeState state) {
    TRACE_CALL(xeGetState, state);
    return state == XeState::QuickStart ? vmOptions.quickStart : loadRelaxed(writableState(ee, state));
}

void xeSetState(ExecEnv* ee, XeState state, int32_t value) {
    TRACE_CALL(xeSetState, state, value);
    storeRelaxed(writableState(ee, state), value);
}

void xeSetThresholds(ExecEnv* ee, int32_t threshold, int32_t spread) {
    TRACE_CALL(xeSetThresholds, threshold, spread);
    // A threshold of 2000 is accepted. With 2001 the call changes nothing, and the spread is
    // dropped too.
    if (threshold > kMaximumThresholdOption) return;
    xeSetState(ee, XeState::JavaThreshold, threshold);
    xeSetState(ee, XeState::ThresholdSpread, spread);
}

// The compiler word receives the address of the codeRanges field and not its contents, so the
// caller can write there. The ranges come back both through the parameter and as the result.
const CodeRange* xeGetInterpreterRanges(ExecEnv*, int32_t* count, const CodeRange** ranges, void** compilerWord) {
    TRACE_CALL(xeGetInterpreterRanges);
    *compilerWord = &xeData.linkBlock2.codeRanges;
    return *ranges = mmiGetCodeRanges(count);
}

void xeDump(int detail, int signal, void* info, void* context, DumpLineWriter writeLine, const char* threadText,
            ExecEnv* ee) {
    writeLine(ee, "1XETHRESHOLD", "MMI threshold for java methods is set to %d\n", xeData.javaThreshold);
    if (xeData.hooks.jitInitialized) {
        writeLine(ee, "1XEJITINIT", "JIT is initialized \n");
    } else {
        writeLine(ee, "1XEJITNINIT", "JIT is not initialized \n");
    }
    if (xeData.hooks.instructionProfiling) {
        writeLine(ee, "1XEJVMPION", "JVMPI is activated \n");
    } else {
        writeLine(ee, "1XEJVMPIOFF", "JVMPI is not activated \n");
    }
    writeLine(ee, "1XEJNITHRESH", "MMI threshold for JNI methods is set to %d\n", xeData.nativeThreshold);
    writeLine(ee, "1XETRCHIS", "Trace history length is set to %d\n", xeData.historyLength);
    // The library gets the same writer and arguments, so its lines follow the engine's own in the
    // dump.
    xeJitDumpHook(detail, signal, info, context, writeLine, threadText, ee);
}
