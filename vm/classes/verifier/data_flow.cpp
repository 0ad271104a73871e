// Carries states along every path of a method until none changes. That ends, because types only ever widen, locals
// are only lost, and the subroutines being executed are only lost or gain uses.

#include <algorithm>

#include "instance.h"
#include "transfer.h"

namespace verifier {
namespace {

using enum Opcode;

class DataFlow {
public:
    DataFlow(VerifierContext& context, const MethodCode& code)
        : context_(context), code_(code), handlers_(context, code.handlers, code.instructions.size()) {}

    void run() {
        clVerifierMergeInto(context_, code_.instructions.front(), initialState());
        for (bool changed = true; std::exchange(changed, false);) {
            for (VerifierInstruction& instruction : code_.instructions) {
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

        if (opcode == tableswitch || opcode == lookupswitch) {
            std::ranges::for_each(instruction.switchTargets, flowTo);
        } else if (opcode == goto_ || opcode == jsr) {
            if (instruction.ret) instruction.ret->returnsWaiting = true;
            flowTo(instruction.operand);
        } else {
            clVerifierMergeInto(context_, following(instruction), state);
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
        clVerifierMergeInto(context_, following(caller), stateOnReturn(leaving(caller, caller.state), atReturn, entry));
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
    HandlerIndex handlers_;
    VerifierType returnType_;
};

}  // namespace

void clVerifierRunDataflow(VerifierContext& context, const MethodCode& code) { DataFlow(context, code).run(); }

}  // namespace verifier
