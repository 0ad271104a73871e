// Breakpoints, field watches and frame-pop requests. A breakpoint patches the method's code: the instruction's opcode
// byte becomes `breakpoint` and the opcode it replaced is kept in the breakpoint's item, which the interpreter asks
// for whenever it meets the patched byte. A location must be the start of an instruction, or the patch would land on
// an operand.

#include <cstring>

#include "engine/exceptions.h"
#include "engine/opcodes.h"
#include "jvmdi_state.h"
#include "trace/diagnostics.h"

// Keeps a debugger's requests in bags that change under the Binclass lock. The interface functions
// check the state and their arguments first, then add or delete an item and, for breakpoints,
// patch or restore the code. While code runs, jvmdiBreakpoint turns a patched address back into
// the opcode to execute and can post the event. The watch flags and the frame-pop count mirror the
// bags, so that the count, for one, can be tested without the lock on each method exit.
int32_t jvmdiAccessWatchActive;
int32_t jvmdiModificationWatchActive;

namespace {

using namespace jvmdi;

constexpr uint8_t kBreakpointByte = opcodeByte(Opcode::breakpoint);

// Callers hold the Binclass lock, and the item may be used only while they do, since clearing a
// breakpoint deletes it.
BreakpointItem* findBreakpoint(const uint8_t* pc) {
    return static_cast<BreakpointItem*>(bagFind(breakpoints, reinterpret_cast<uintptr_t>(pc)));
}

// Under the lock: the walk reads the kept opcode of every other breakpoint of the method, so that lengths are right.
bool isInstructionStart(const MethodBlock* method, uint32_t offset) {
    const uint8_t* end = method->code + method->codeLength;
    for (const uint8_t* pc = method->code; pc < end;) {
        if (static_cast<uint32_t>(pc - method->code) == offset) return true;
        // With a breakpoint on a three-byte goto at offset 0, the kept opcode moves the walk to 3;
        // the patched byte says nothing of that length.
        const BreakpointItem* item = *pc == kBreakpointByte ? findBreakpoint(pc) : nullptr;
        const auto opcode = static_cast<Opcode>(item ? item->keptOpcode : *pc);
        const size_t length = xeInstructionLength(opcode, pc, end);
        // A length of 0 would leave pc in place and the loop without an end.
        if (length == 0) return false;
        pc += length;
    }
    return false;
}

jvmdiError checkLocation(jmethodID method, jlocation location, uint8_t** pc) {
    if (!method) return JVMDI_ERROR_NULL_POINTER;
    MethodBlock* block = methodBlockOf(method);
    // Only a method with bytecode of its own can be patched.
    if (!block->code || block->isNative() || block->isAbstract()) return JVMDI_ERROR_INVALID_METHODID;
    const auto offset = static_cast<uint64_t>(location);
    // As an unsigned number a negative location has its upper half set: -1 fails the first test.
    // With a codeLength of 10, the offsets 0 to 9 pass.
    if ((offset >> 32) != 0 || static_cast<uint32_t>(offset) >= block->codeLength) return JVMDI_ERROR_INVALID_LOCATION;
    *pc = block->code + offset;
    return JVMDI_ERROR_NONE;
}

// What every operation checks before it touches a list.
jvmdiError prepare() {
    const jvmdiError setUp = jvmdiInitialize();
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!caller()) return JVMDI_ERROR_UNATTACHED_THREAD;
    // A set-up error is reported last, so a wrong mode or an unattached thread takes precedence
    // over it.
    return setUp;
}

// Must run while the item is still in the bag, for the item holds the replaced opcode. Removing
// the item is left to the caller.
void restoreBreakpoint(ExecEnv* ee, BreakpointItem* item) {
    TRACE(jvmdiRestoreBreakpoint, item->pc);
    __atomic_store_n(item->pc, item->keptOpcode, __ATOMIC_RELEASE);
    if (item->clazz) jniEnvOf(ee)->DeleteGlobalRef(item->clazz);
}

jvmdiError JNICALL SetBreakpoint(jclass clazz, jmethodID method, jlocation location) {
    TRACE_CALL(jvmdiSetBreakpoint, method, static_cast<int32_t>(location));
    if (const jvmdiError error = prepare(); error != JVMDI_ERROR_NONE) return error;
    uint8_t* pc = nullptr;
    if (const jvmdiError error = checkLocation(method, location, &pc); error != JVMDI_ERROR_NONE) return error;
    ExecEnv* ee = caller();
    const BinclassLock lock;
    // A second patch at the same place would keep the breakpoint byte as the original opcode, and
    // the real one would be lost.
    if (findBreakpoint(pc)) return JVMDI_ERROR_DUPLICATE;
    if (!isInstructionStart(methodBlockOf(method), static_cast<uint32_t>(location))) return JVMDI_ERROR_INVALID_LOCATION;
    // The global reference keeps the class, and so the code that pc points into, from being
    // unloaded while the breakpoint stands. A null class is accepted and holds nothing.
    auto global = static_cast<jclass>(jniEnvOf(ee)->NewGlobalRef(clazz));
    if (clazz && !global) return JVMDI_ERROR_OUT_OF_MEMORY;
    auto* item = static_cast<BreakpointItem*>(bagAdd(breakpoints));
    if (!item) {
        if (global) jniEnvOf(ee)->DeleteGlobalRef(global);
        return JVMDI_ERROR_OUT_OF_MEMORY;
    }
    *item = {pc, *pc, global};
    // Comes after the item is filled: the old byte has to be saved first, and a thread that meets
    // the patched byte must find its opcode.
    __atomic_store_n(pc, kBreakpointByte, __ATOMIC_RELEASE);
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL ClearBreakpoint(jclass, jmethodID method, jlocation location) {
    TRACE_CALL(jvmdiClearBreakpoint, method, static_cast<int32_t>(location));
    if (const jvmdiError error = prepare(); error != JVMDI_ERROR_NONE) return error;
    uint8_t* pc = nullptr;
    if (const jvmdiError error = checkLocation(method, location, &pc); error != JVMDI_ERROR_NONE) return error;
    const BinclassLock lock;
    BreakpointItem* item = findBreakpoint(pc);
    if (!item) return JVMDI_ERROR_NOT_FOUND;
    restoreBreakpoint(caller(), item);
    bagDelete(breakpoints, item);
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL ClearAllBreakpoints() {
    TRACE_CALL(jvmdiClearAllBreakpoints);
    if (const jvmdiError error = prepare(); error != JVMDI_ERROR_NONE) return error;
    const BinclassLock lock;
    // Every byte is restored before the bag is emptied, because the items hold the replaced
    // opcodes.
    bagEnumerate(
        breakpoints,
        [](void* item, void*) {
            restoreBreakpoint(caller(), static_cast<BreakpointItem*>(item));
            return 1;
        },
        nullptr);
    bagClear(breakpoints);
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL NotifyFramePop(jframeID frameId) {
    TRACE_CALL(jvmdiNotifyFramePop, frameId);
    if (const jvmdiError error = prepare(); error != JVMDI_ERROR_NONE) return error;
    ExecEnv* ee = caller();
    FrameIterator frame;
    if (!decodeFrame(ee, frameId, &frame)) return JVMDI_ERROR_INVALID_FRAMEID;
    MethodBlock* method = jvm.xe.xeFrameMethod(&frame);
    if (!method) return JVMDI_ERROR_INVALID_FRAMEID;
    if (method->isNative()) return JVMDI_ERROR_OPAQUE_FRAME;
    FrameIterator callerFrame = frame;
    jvm.xe.xeSkipFrames(ee, &callerFrame, 1);
    // Lets takeFramePop recognise the frame by method and caller when its own word no longer
    // matches. The outermost frame gets 0, and takeFramePop computes the word the same way; the
    // two must stay alike.
    const uintptr_t callerWord = jvm.xe.xeFrameValid(&callerFrame) ? jvm.xe.xeFrameToWord(&callerFrame) : 0;
    const BinclassLock lock;
    if (bagFind(framePops, reinterpret_cast<uintptr_t>(frameId))) return JVMDI_ERROR_DUPLICATE;
    auto* item = static_cast<FramePopItem*>(bagAdd(framePops));
    if (!item) return JVMDI_ERROR_OUT_OF_MEMORY;
    *item = {reinterpret_cast<uintptr_t>(frameId), method, callerWord};
    // jvmdiPostMethodExit reads this count without the lock and skips the list at 0, so each
    // change of the list has to be published here.
    __atomic_store_n(&jvmdiFramePopsAwaited, framePops->count, __ATOMIC_RELAXED);
    return JVMDI_ERROR_NONE;
}

// Serves both kinds of watch; the list and the flag passed in must belong to the same kind.
jvmdiError setWatch(jclass clazz, jfieldID field, ItemBag* list, int32_t& flag) {
    TRACE_CALL(jvmdiSetWatch, field);
    if (const jvmdiError error = prepare(); error != JVMDI_ERROR_NONE) return error;
    if (!field) return JVMDI_ERROR_INVALID_FIELDID;
    ExecEnv* ee = caller();
    const BinclassLock lock;
    if (bagFind(list, reinterpret_cast<uintptr_t>(field))) return JVMDI_ERROR_DUPLICATE;
    auto global = static_cast<jclass>(jniEnvOf(ee)->NewGlobalRef(clazz));
    if (clazz && !global) return JVMDI_ERROR_OUT_OF_MEMORY;
    auto* item = static_cast<WatchItem*>(bagAdd(list));
    if (!item) {
        if (global) jniEnvOf(ee)->DeleteGlobalRef(global);
        return JVMDI_ERROR_OUT_OF_MEMORY;
    }
    *item = {fieldBlockOf(field), global};
    // Raised only once the item is in the list, so a failed call leaves the flag as it was.
    flag = 1;
    return JVMDI_ERROR_NONE;
}

jvmdiError clearWatch(jfieldID field, ItemBag* list, int32_t& flag) {
    TRACE_CALL(jvmdiClearWatch, field);
    if (const jvmdiError error = prepare(); error != JVMDI_ERROR_NONE) return error;
    const BinclassLock lock;
    auto* item = static_cast<WatchItem*>(bagFind(list, reinterpret_cast<uintptr_t>(field)));
    if (!item) return JVMDI_ERROR_NOT_FOUND;
    // Released before bagDelete, while the item can still be read.
    if (item->clazz) jniEnvOf(caller())->DeleteGlobalRef(item->clazz);
    bagDelete(list, item);
    // With two watches set, clearing one leaves the flag at 1; clearing the other brings it to 0.
    flag = bagSize(list) > 0;
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL SetFieldAccessWatch(jclass clazz, jfieldID field) {
    TRACE(jvmdiSetFieldAccessWatch, field);
    return setWatch(clazz, field, accessWatches, jvmdiAccessWatchActive);
}
// The class is not needed, as the field ID alone finds the watch.
jvmdiError JNICALL ClearFieldAccessWatch(jclass, jfieldID field) {
    TRACE(jvmdiClearFieldAccessWatch, field);
    return clearWatch(field, accessWatches, jvmdiAccessWatchActive);
}
jvmdiError JNICALL SetFieldModificationWatch(jclass clazz, jfieldID field) {
    TRACE(jvmdiSetFieldModificationWatch, field);
    return setWatch(clazz, field, modificationWatches, jvmdiModificationWatchActive);
}
jvmdiError JNICALL ClearFieldModificationWatch(jclass, jfieldID field) {
    TRACE(jvmdiClearFieldModificationWatch, field);
    return clearWatch(field, modificationWatches, jvmdiModificationWatchActive);
}

void signalPhantom(ExecEnv* ee) { xeSignalException(ee, "java/lang/InternalError", nullptr, "Phantom breakpoint"); }

}  // namespace

// The opcode to execute at pc, or -1 with an error raised for a patched byte that no breakpoint kept.
int jvmdiBreakpoint(ExecEnv* ee, const uint8_t* pc, bool postEvent) {
    TRACE(jvmdiBreakpoint, pc);
    int opcode = *pc;
    bool found = false;
    if (breakpoints) {
        const BinclassLock lock;
        if (const BreakpointItem* item = findBreakpoint(pc)) {
            opcode = item->keptOpcode;
            found = true;
        }
    }
    // No item is needed for an ordinary byte, which is returned as it is. Only the breakpoint byte
    // without a kept opcode leaves nothing to execute.
    if (!found && opcode == kBreakpointByte) {
        signalPhantom(ee);
        return -1;
    }
    // Posted after the lock is released, since the debugger's hook may itself set or clear
    // breakpoints. The opcode was copied, so it stays right even if the hook clears this one.
    if (found && postEvent) jvmdiPostBreakpoint(ee, pc);
    return opcode;
}

bool jvmdiReplaceBreakpointOpcode(ExecEnv* ee, const uint8_t* pc, uint8_t opcode) {
    TRACE_CALL(jvmdiReplaceBreakpointOpcode, pc, opcode);
    bool found = false;
    if (breakpoints) {
        const BinclassLock lock;
        if (BreakpointItem* item = findBreakpoint(pc)) {
            // Only the kept opcode changes and the code byte stays patched, so the breakpoint
            // remains set and clearing it later writes the new opcode.
            item->keptOpcode = opcode;
            found = true;
        }
    }
    // Unlike jvmdiBreakpoint, this raises the error for any address without a breakpoint, whatever
    // byte is there.
    if (!found) signalPhantom(ee);
    return found;
}

namespace jvmdi {

// Fills only the slots of the functions above and leaves the rest of the table untouched.
void fillBreakpointSlots(JVMDI_Interface_1& table) {
    table.NotifyFramePop = NotifyFramePop;
    table.SetBreakpoint = SetBreakpoint;
    table.ClearBreakpoint = ClearBreakpoint;
    table.ClearAllBreakpoints = ClearAllBreakpoints;
    table.SetFieldAccessWatch = SetFieldAccessWatch;
    table.ClearFieldAccessWatch = ClearFieldAccessWatch;
    table.SetFieldModificationWatch = SetFieldModificationWatch;
    table.ClearFieldModificationWatch = ClearFieldModificationWatch;
}

}  // namespace jvmdi
