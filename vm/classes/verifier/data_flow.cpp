// Carries states along every path of a method until none changes. That ends, because types only ever widen, locals
// are only lost, and the subroutines being executed are only lost or gain uses.

#include <algorithm>
#include <bit>

#include "instance.h"
#include "transfer.h"

namespace verifier {
namespace {

using enum Opcode;

class BitSet {
public:
    BitSet(VerifierContext& context, size_t size) : words_(context.allocate<uint32_t>(size / 32 + 1)) {}

    void set(size_t bit) { words_[bit / 32] |= 1u << bit % 32; }
    void clear(size_t bit) { words_[bit / 32] &= ~(1u << bit % 32); }

    // The first bit that is set from `bit` on, or one past the end.
    size_t next(size_t bit) const {
        size_t word = bit / 32;
        uint32_t bits = word < words_.size() ? words_[word] & ~0u << bit % 32 : 0;
        while (bits == 0 && ++word < words_.size()) bits = words_[word];
        return bits == 0 ? words_.size() * 32 : word * 32 + std::countr_zero(bits);
    }

private:
    std::span<uint32_t> words_;
};

class DataFlow {
public:
    DataFlow(VerifierContext& context, const MethodCode& code)
        : context_(context),
          code_(code),
          handlers_(context, code.handlers, code.instructions.size()),
          waiting_(context, code.instructions.size()) {}

    void run() {
        mergeInto(code_.instructions.front(), initialState());
        for (bool changed = true; std::exchange(changed, false);) {
            for (size_t index = waiting_.next(0); index < code_.instructions.size(); index = waiting_.next(index + 1)) {
                VerifierInstruction& instruction = code_.instructions[index];
                waiting_.clear(index);
                const bool stateChanged = std::exchange(instruction.changed, false);
                if (!std::exchange(instruction.returnsWaiting, false) && !stateChanged) continue;
                process(instruction, stateChanged);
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
    void process(VerifierInstruction& instruction, bool stateChanged) {
        const State before = instruction.state;
        const State after = executeInstruction(context_, code_, instruction, returnType_);
        if (instruction.opcode == ret) {
            returnFromSubroutine(instruction, leaving(instruction, after), stateChanged);
        } else {
            clVerifierMergeSuccessors(instruction, leaving(instruction, after));
        }
        for (const VerifierHandler* handler : handlers_.covering(&instruction - code_.instructions.data())) {
            flowToHandler(instruction, *handler, before, after);
        }
    }

    void mergeInto(VerifierInstruction& successor, const State& state) {
        clVerifierMergeInto(context_, successor, state);
        if (successor.changed) waiting_.set(&successor - code_.instructions.data());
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
        auto flowTo = [&](size_t index) { mergeInto(code_.instructions[index], state); };
        if ((opcode >= ireturn && opcode <= return_) || opcode == athrow) return;

        if (opcode == tableswitch || opcode == lookupswitch) {
            std::ranges::for_each(instruction.switchTargets, flowTo);
        } else if (opcode == goto_ || opcode == jsr) {
            if (instruction.ret) {
                instruction.ret->returnsWaiting = true;
                waiting_.set(instruction.ret - code_.instructions.data());
            }
            flowTo(instruction.operand);
        } else {
            mergeInto(following(instruction), state);
            if ((opcode >= ifeq && opcode <= if_acmpne) || opcode == ifnull || opcode == ifnonnull) {
                flowTo(instruction.operand);
            }
        }
    }

    // Each caller that has been reached resumes after its `jsr`.
    void returnFromSubroutine(VerifierInstruction& instruction, const State& state, bool stateChanged) {
        const uint32_t entry = state.registers[instruction.operand].extra();
        std::span<VerifierInstruction*> changedCallers = takeChangedCallers(instruction);
        if (!stateChanged) {
            for (VerifierInstruction* caller : changedCallers) resume(*caller, state, entry);
            return;
        }
        for (auto* caller = code_.instructions[entry].lastCaller; caller; caller = caller->previousCaller) {
            following(*caller);
            if (caller->ret && caller->ret != &instruction) context_.clVerifyError("Multiple returns to single jsr");
            caller->ret = &instruction;
            if (!caller->state.isReached()) continue;  // it will mark this `ret` when it is
            resume(*caller, state, entry);
        }
    }

    void resume(VerifierInstruction& caller, const State& atReturn, uint32_t entry) {
        mergeInto(following(caller), stateOnReturn(leaving(caller, caller.state), atReturn, entry));
    }

    // The callers whose states changed since the `ret` last returned to them, the last first as they are in the list
    // of all callers. Those that change from now on are noted again.
    std::span<VerifierInstruction*> takeChangedCallers(VerifierInstruction& instruction) {
        size_t count = 0;
        for (auto* caller = instruction.changedCallers; caller; caller = caller->nextChangedCaller) count++;
        std::span<VerifierInstruction*> callers = context_.allocate<VerifierInstruction*>(count);
        for (VerifierInstruction*& caller : callers) {
            caller = std::exchange(instruction.changedCallers, instruction.changedCallers->nextChangedCaller);
            caller->callerChanged = false;
        }
        std::ranges::sort(callers, std::greater());
        return callers;
    }

    State stateOnReturn(const State& atCall, const State& atReturn, uint32_t entry) {
        const SubroutineCall* call = atReturn.subroutines;
        while (call && call->entry != entry) call = call->caller;
        if (!call) context_.clVerifyError("Illegal return from subroutine");

        return {.stack = atReturn.stack,
                .stackSize = atReturn.stackSize,
                .registers = registersOnReturn(atCall, atReturn, *call),
                .subroutines = call->caller,
                .uses = atReturn.uses,
                .orFlags = atCall.orFlags,
                .andFlags = atCall.andFlags};
    }

    // Where the subroutine's own registers already hold the caller's types for the locals it has not used, they serve.
    std::span<const VerifierType> registersOnReturn(const State& atCall, const State& atReturn,
                                                    const SubroutineCall& call) {
        const size_t size = std::max(atCall.registers.size(), atReturn.registers.size());
        auto returned = [&](size_t local) {
            return atReturn.hasUsed(call, local) ? atReturn.local(local) : atCall.local(local);
        };
        size_t local = 0;
        while (local < size && returned(local) == atReturn.local(local)) local++;
        if (local == size && size == atReturn.registers.size()) return atReturn.registers;

        std::span<VerifierType> registers = context_.allocate<VerifierType>(size);
        for (local = 0; local < size; local++) registers[local] = returned(local);
        return registers;
    }

    // A constructor may throw before or after it has initialised its object. In the second case a `this` is unusable
    // for the caller, so the handler must not return normally.
    void flowToHandler(const VerifierInstruction& instruction, const VerifierHandler& handler, const State& before,
                       State after) {
        auto flow = [&](State state) {
            state.stack = &handler.stack;
            state.stackSize = 1;
            mergeInto(code_.instructions[handler.target], leaving(instruction, state));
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
    HandlerIndex handlers_;
    BitSet waiting_;  // the instructions that are marked, so that a pass need not look at the others
    VerifierType returnType_;
};

}  // namespace

void clVerifierRunDataflow(VerifierContext& context, const MethodCode& code) { DataFlow(context, code).run(); }

}  // namespace verifier
