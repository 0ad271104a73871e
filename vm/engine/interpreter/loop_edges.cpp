// Recognising counted loops, so that a long one need not spend its whole countdown before the compiler hears of it.
//
// This runs once for a branch, when its history is complete. The bytes in front of it are matched backwards against
// the shapes "step the variable, load it, push the bound"; the step and the compared values then give the number of
// iterations left. Instruction boundaries are unknown, so an operand may pass for an opcode. That does no harm: the
// result is only a hint, and every index is checked before it is used.
#include <cstring>
#include <optional>

#include "branch_selection.h"
#include "classes/class_model.h"
#include "core/options.h"
#include "engine/data_area.h"
#include "engine/engine.h"
#include "support/ordering.h"
#include "trace/interpreter.h"

namespace {

using Local = uint32_t;

// A position in the code that moves towards its start, and never beyond. After a failed match it is of no more use, so
// alternatives are tried on copies.
class Lookbehind {
public:
    Lookbehind(const MethodBlock* method, const uint8_t* pc) : method_(method), position_(pc) {}

    // Steps back over the instruction if it is the one that ends here.
    bool take(Opcode opcode) { return skip(lengthOf(opcode)) && position_[0] == opcodeByte(opcode); }

    bool skip(int bytes) {
        if (position_ - method_->code < bytes) return false;
        position_ -= bytes;
        return true;
    }

    // An instruction with a local's index as its first operand.
    std::optional<Local> takeIndexed(Opcode opcode) { return take(opcode) ? checked(position_[1]) : std::nullopt; }

    // One of the four opcodes from `first` on, which stand for locals 0 to 3.
    std::optional<Local> takeShort(Opcode first) {
        if (!skip(1)) return std::nullopt;
        const Local local = static_cast<Opcode>(position_[0]) - first;
        return local < 4 ? checked(local) : std::nullopt;
    }

    // An instruction whose last `indexBytes` bytes are a constant-pool index.
    bool takeWithPoolIndex(Opcode opcode, int indexBytes) {
        const uint8_t* end = position_;
        return take(opcode)
               && (indexBytes == 1 ? end[-1] : readOperandU16(end - 2)) < method_->clazz->constantPoolCount;
    }

    // The increment of an `iinc` of this variable.
    std::optional<int32_t> takeStepOf(std::optional<Local> variable) {
        if (!variable || takeIndexed(Opcode::iinc) != variable) return std::nullopt;
        return static_cast<int8_t>(position_[2]);
    }

private:
    std::optional<Local> checked(Local local) const {
        return local < method_->maxLocals ? std::optional(local) : std::nullopt;
    }

    const MethodBlock* method_;
    const uint8_t* position_;
};

// iinc v c; iload v
std::optional<int32_t> stepOfLoadedInt(const Lookbehind& code) {
    Lookbehind shortForm = code, longForm = code;
    if (auto step = shortForm.takeStepOf(shortForm.takeShort(Opcode::iload_0))) return step;
    return longForm.takeStepOf(longForm.takeIndexed(Opcode::iload));
}

// The ways in which a loop pushes its bound.
constexpr bool (*kBoundForms[])(Lookbehind&) = {
    [](Lookbehind& code) { return code.take(Opcode::bipush); },
    [](Lookbehind& code) { return code.takeWithPoolIndex(Opcode::ldc_quick, 1); },
    [](Lookbehind& code) { return code.takeIndexed(Opcode::iload).has_value(); },
    [](Lookbehind& code) { return code.takeShort(Opcode::iload_0).has_value(); },
    [](Lookbehind& code) { return code.take(Opcode::sipush); },
    [](Lookbehind& code) { return code.takeWithPoolIndex(Opcode::ldc_w_quick, 2); },
    [](Lookbehind& code) { return code.takeWithPoolIndex(Opcode::getstatic_quick, 2); },
    [](Lookbehind& code) { return code.takeWithPoolIndex(Opcode::getfield_quick, 1) && code.take(Opcode::aload_0); },
    [](Lookbehind& code) { return code.takeWithPoolIndex(Opcode::getfield_quick_w, 2) && code.take(Opcode::aload_0); },
};

// A negative quotient wraps, and so counts as very many. Divided in 64 bits, the most negative int cannot trap.
std::optional<uint32_t> iterationsOver(int32_t distance, int32_t step) {
    if (step == 0) return std::nullopt;
    return static_cast<uint32_t>(int64_t{distance} / step);
}

std::optional<uint32_t> iterationsBetweenLongs(int64_t variable, int64_t bound, int32_t step) {
    if (step == 0) return std::nullopt;
    const uint64_t distance = static_cast<uint64_t>(bound) - static_cast<uint64_t>(variable);
    const uint64_t quotient = step == -1 ? -distance : static_cast<uint64_t>(static_cast<int64_t>(distance) / step);
    return quotient > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(quotient);
}

int64_t longLocal(const uint32_t* locals, Local local) {
    int64_t value;
    memcpy(&value, locals - local - 1, sizeof(value));
    return value;
}

// ...; lload_k; lcmp, where the variable is an int that is widened, or a long that is stepped by a long constant.
std::optional<uint32_t> estimateAgainstLongBound(Lookbehind code, const uint32_t* locals) {
    const std::optional<Local> bound = code.take(Opcode::lcmp) ? code.takeShort(Opcode::lload_0) : std::nullopt;
    if (!bound) return std::nullopt;

    if (Lookbehind widened = code; widened.take(Opcode::i2l)) {
        const std::optional<Local> variable = widened.takeIndexed(Opcode::iload);
        if (const auto step = widened.takeStepOf(variable)) {
            return iterationsBetweenLongs(static_cast<int32_t>(*(locals - *variable)), longLocal(locals, *bound),
                                          *step);
        }
    }
    // lload v; lconst_1; the operation, whichever it is; lstore v; lload v
    const std::optional<Local> variable = code.takeIndexed(Opcode::lload);
    if (!variable || code.takeIndexed(Opcode::lstore) != variable || !code.skip(1) || !code.take(Opcode::lconst_1)
        || code.takeIndexed(Opcode::lload) != variable) {
        return std::nullopt;
    }
    return iterationsBetweenLongs(longLocal(locals, *variable), longLocal(locals, *bound), 1);
}

std::optional<uint32_t> mmiEstimateIfLoop(const Lookbehind& code, int32_t value, const uint32_t* locals) {
    if (const auto step = stepOfLoadedInt(code)) return iterationsOver(value, -*step);
    return estimateAgainstLongBound(code, locals);
}

std::optional<uint32_t> mmiEstimateIcmpLoop(const Lookbehind& code, int32_t variable, int32_t bound) {
    const auto distance = static_cast<int32_t>(static_cast<uint32_t>(bound) - static_cast<uint32_t>(variable));
    for (const auto takeBound : kBoundForms) {
        Lookbehind attempt = code;
        if (!takeBound(attempt)) continue;
        if (const auto step = stepOfLoadedInt(attempt)) return iterationsOver(distance, *step);
    }
    return std::nullopt;
}

template <TracePoint NoJit, TracePoint InInitializer, TracePoint Exit, typename Estimate>
LoopEstimate offerLoop(ExecEnv* ee, MethodBlock* method, int32_t* frameCountdown, Estimate estimate) {
    if (xeData.hooks.jitActive == 0) {
        TRACE_AT(true, NoJit);
        return LoopEstimate::Done;
    }
    if (mmiIsClassInitializer(method)) {
        TRACE_AT(true, InInitializer);
        return LoopEstimate::Done;
    }
    const std::optional<uint32_t> iterations = estimate();
    const LoopEstimate result =
        iterations ? mmiSelectLoopTransfer(ee, method, *iterations, frameCountdown) : LoopEstimate::NotRecognized;
    TRACE_AT(true, Exit, result);
    return result;
}

}  // namespace

LoopEstimate mmiIfLoopEdge(ExecEnv* ee, MethodBlock* method, const uint8_t* pc, int32_t offset, int32_t value,
                           const uint32_t* locals, int32_t* frameCountdown) {
    TRACE(mmiEstimateIfLoopEntry, offset, value, method->name, pc, locals);
    return offerLoop<tp::mmiEstimateIfLoopNoJit, tp::mmiEstimateIfLoopInInitializer, tp::mmiEstimateIfLoopExit>(
        ee, method, frameCountdown, [&] {
            return mmiEstimateIfLoop({method, pc}, value, locals);
        });
}

LoopEstimate mmiIcmpLoopEdge(ExecEnv* ee, MethodBlock* method, const uint8_t* pc, int32_t offset, int32_t value1,
                             int32_t value2, int32_t* frameCountdown) {
    TRACE(mmiEstimateIcmpLoopEntry, offset, value1, value2, method->name, pc);
    return offerLoop<tp::mmiEstimateIcmpLoopNoJit, tp::mmiEstimateIcmpLoopInInitializer, tp::mmiEstimateIcmpLoopExit>(
        ee, method, frameCountdown, [&] {
            return mmiEstimateIcmpLoop({method, pc}, value1, value2);
        });
}

namespace {

// Under a debugger every instruction is to be seen, and a compiler library reads the code as the class file had it,
// quickened: neither may meet a fused loop. Until the machine has looked for a library, one may still come.
bool mayFuseLoops() {
    return !vmOptions.debugMode && xeIsJitInitialized() && loadRelaxed(xeData.linkBlock1.version) == nullptr;
}

// Calls `visit(start, opcode)` for each instruction from the loop's head to its branch, and answers whether it got
// there. The instructions are decoded forward from the head, which is the start of one, as the fused forms must be
// sure of them. A byte that another thread is rewriting, or a breakpoint's, ends the walk: the first hides the length
// of its instruction, the second its opcode.
template <typename Visit>
bool walkLoop(const MethodBlock* method, uint8_t* branch, Visit visit) {
    const int32_t offset = readOperandS16(branch + 1);
    const uint8_t* const end = method->code + method->codeLength;
    if (offset >= 0 || branch + offset < method->code) return false;
    uint8_t* at = branch + offset;
    while (at < branch) {
        const auto opcode = static_cast<Opcode>(loadAcquire(*at));
        const size_t length = xeInstructionLength(opcode, at, end);
        if (length == 0 || opcode == Opcode::software || opcode == Opcode::breakpoint) return false;
        visit(at, opcode);
        at += length;
    }
    return at == branch;
}

// The form of an iload that loads the index of the element load after it.
Opcode indexLoadFor(Opcode elementLoad) {
    switch (elementLoad) {
        case Opcode::daload: return Opcode::iload_daload_quick;
        case Opcode::iaload: return Opcode::iload_iaload_quick;
        case Opcode::aaload: return Opcode::iload_aaload_quick;
        default: return Opcode::nop;
    }
}

// The last three instructions before the branch are the step, the load of its variable and that of the bound.
void fuseClose(ExecEnv* ee, uint8_t* const (&starts)[3]) {
    uint8_t* const step = starts[0];
    if (step == nullptr || static_cast<Opcode>(*step) != Opcode::iinc) return;
    const auto load = static_cast<Opcode>(*starts[1]), bound = static_cast<Opcode>(*starts[2]);
    if (load != Opcode::iload || starts[1][1] != step[1]) return;
    if (bound == Opcode::iload) {
        mmiRewriteOpcode(ee, step, Opcode::iinc_if_icmplt_quick);
    } else if (Opcode::iload_0 <= bound && bound <= Opcode::iload_3) {
        mmiRewriteOpcode(ee, step, Opcode::iinc_if_icmplt_n_quick);
    }
}

}  // namespace

// Nothing is rewritten unless the whole loop decodes.
void mmiFuseLoop(ExecEnv* ee, const MethodBlock* method, uint8_t* branch) {
    if (!mayFuseLoops() || !walkLoop(method, branch, [](uint8_t*, Opcode) {})) return;
    uint8_t* starts[3] = {};  // of the last three instructions, the latest last
    const bool walked = walkLoop(method, branch, [&](uint8_t* at, Opcode opcode) {
        const Opcode fused = indexLoadFor(opcode);
        if (starts[2] != nullptr && static_cast<Opcode>(*starts[2]) == Opcode::iload && fused != Opcode::nop) {
            mmiRewriteOpcode(ee, starts[2], fused);
            if (fused == Opcode::iload_daload_quick && starts[1] != nullptr
                && static_cast<Opcode>(*starts[1]) == Opcode::aload) {
                mmiRewriteOpcode(ee, starts[1], Opcode::aload_iload_daload_quick);
            }
        }
        starts[0] = starts[1];
        starts[1] = starts[2];
        starts[2] = at;
    });
    if (walked && static_cast<Opcode>(*branch) == Opcode::if_icmplt_quick) fuseClose(ee, starts);
}
