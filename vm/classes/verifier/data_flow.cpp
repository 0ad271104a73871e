// Carries states along every path of a method until none changes. That ends, because types only ever widen, locals
// are only lost, and masks only lose subroutines or gain bits.

#include <algorithm>

#include "instance.h"
#include "transfer.h"

namespace verifier {
namespace {

using enum Opcode;

class DataFlow {
public:
    DataFlow(VerifierContext& context, const MethodCode& code) : context_(context), code_(code) {}

    void run() {
        clVerifierMergeInto(context_, code_.instructions.front(), initialState());
        for (bool changed = true; std::exchange(changed, false);) {
            for (VerifierInstruction& instruction : code_.instructions) {
                if (!std::exchange(instruction.changed, false)) continue;
                process(instruction);
                changed = true;
            }
        }
    }

private:
    State initialState() {
        const MethodBlock& method = *context_.method;
        MemberRecord description{method.name, method.signature};
        context_.clVerifierParseMethodSignature(description);
        returnType_ = description.type;

        const bool mustConstruct = method.name == jvm.cl.names.init && context_.clazz->superclass;
        std::span<VerifierType> registers = context_.allocate<VerifierType>(method.argsSize);
        auto next = registers.begin();
        if (!method.isStatic()) *next++ = mustConstruct ? Tag::InitThis : context_.currentType;
        for (VerifierType argument : description.arguments) {
            *next++ = argument;
            if (argument.isTwoWords()) *next++ = argument.secondHalf();
        }
        return {.stackSize = 0,
                .registers = registers,
                .orFlags = mustConstruct ? State::kNeedsConstructor : uint16_t{0},
                .andFlags = 0};
    }

    // Merging may change the instruction's own state, if it is its own successor, so `before` is a copy.
    void process(VerifierInstruction& instruction) {
        const State before = instruction.state;
        const State after = executeInstruction(context_, code_, instruction, returnType_);
        clVerifierMergeSuccessors(instruction, leaving(instruction, after));
        for (const VerifierHandler& handler : code_.handlers) {
            if (instruction.offset >= handler.entry->startPc && instruction.offset < handler.entry->endPc) {
                flowToHandler(instruction, handler, before, after);
            }
        }
    }

    // Uninitialised objects do not survive the way into or out of a subroutine.
    State leaving(const VerifierInstruction& instruction, const State& state) {
        if (instruction.opcode != jsr && instruction.opcode != ret) return state;
        return replaceTypes(
            context_, state, [](VerifierType type) { return type.is(Tag::NewObject); }, Tag::Bogus);
    }

    VerifierInstruction& following(VerifierInstruction& instruction) {
        if (&instruction == &code_.instructions.back()) context_.clVerifyError("Falling off the end of the code");
        return (&instruction)[1];
    }

    void clVerifierMergeSuccessors(VerifierInstruction& instruction, const State& state) {
        const Opcode opcode = instruction.opcode;
        auto flowTo = [&](size_t index) { clVerifierMergeInto(context_, code_.instructions[index], state); };
        if ((opcode >= ireturn && opcode <= return_) || opcode == athrow) return;
        if (opcode == ret) return returnFromSubroutine(instruction, state);

        if (opcode == tableswitch || opcode == lookupswitch) {
            std::ranges::for_each(instruction.switchTargets, flowTo);
        } else if (opcode == goto_ || opcode == jsr) {
            if (instruction.ret) instruction.ret->changed = true;
            flowTo(instruction.operand);
        } else {
            clVerifierMergeInto(context_, following(instruction), state);
            if ((opcode >= ifeq && opcode <= if_acmpne) || opcode == ifnull || opcode == ifnonnull) {
                flowTo(instruction.operand);
            }
        }
    }

    void returnFromSubroutine(VerifierInstruction& instruction, const State& state) {
        const uint32_t entry = state.registers[instruction.operand].extra();
        for (auto* caller = code_.instructions[entry].lastCaller; caller; caller = caller->previousCaller) {
            VerifierInstruction& resumption = following(*caller);
            if (caller->ret && caller->ret != &instruction) context_.clVerifyError("Multiple returns to single jsr");
            caller->ret = &instruction;
            if (!caller->state.isReached()) continue;  // it will mark this `ret` when it is
            clVerifierMergeInto(context_, resumption, stateOnReturn(leaving(*caller, caller->state), state, entry));
        }
    }

    State stateOnReturn(const State& atCall, const State& atReturn, uint32_t entry) {
        auto mask = std::ranges::find(atReturn.masks, entry, &SubroutineMask::entry);
        if (mask == atReturn.masks.end()) context_.clVerifyError("Illegal return from subroutine");

        std::span<VerifierType> registers = context_.copy(atCall.registers, atReturn.registers.size());
        for (size_t local = 0; local < registers.size(); local++) {
            if (mask->hasUsed(local)) registers[local] = atReturn.local(local);
        }
        return {.stack = atReturn.stack,
                .stackSize = atReturn.stackSize,
                .registers = registers,
                .masks = {atReturn.masks.begin(), mask},
                .orFlags = atCall.orFlags,
                .andFlags = atCall.andFlags};
    }

    // A constructor may throw before or after it has initialised its object. In the second case a `this` is unusable
    // for the caller, so the handler must not return normally.
    void flowToHandler(const VerifierInstruction& instruction, const VerifierHandler& handler, const State& before,
                       State after) {
        auto flow = [&](State state) {
            state.stack = &handler.stack;
            state.stackSize = 1;
            clVerifierMergeInto(context_, code_.instructions[handler.target], leaving(instruction, state));
        };
        flow(before);
        if (!instruction.callsInitializer) return;
        const StackEntry* receiver = before.stack;
        for (size_t count = instruction.member->arguments.size(); count > 0; count--) receiver = receiver->below;
        if (receiver->type == Tag::InitThis) after.orFlags |= State::kMustNotReturn;
        flow(after);
    }

    VerifierContext& context_;
    const MethodCode& code_;
    VerifierType returnType_;
};

}  // namespace

void clVerifierRunDataflow(VerifierContext& context, const MethodCode& code) { DataFlow(context, code).run(); }

}  // namespace verifier
