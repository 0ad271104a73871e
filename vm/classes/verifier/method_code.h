// A method as the data flow sees it.
#pragma once

#include "context.h"
#include "engine/opcodes.h"

namespace verifier {

struct StackEntry {
    VerifierType type;  // a long or double is one entry
    const StackEntry* below;
};

// A subroutine that is being executed, with a bit for each local that has been read or written since it was entered.
// After its `ret`, the caller has the subroutine's types for those locals and its own for the rest.
struct SubroutineMask {
    uint32_t entry;
    std::span<const uint32_t> used;

    bool hasUsed(size_t local) const { return (used[local / 32] >> local % 32 & 1) != 0; }
};

// The types before an instruction. States share their stacks and arrays, which are copied before any change.
struct State {
    static constexpr int32_t kUnreached = -1;

    // Bits of `orFlags`, which hold if they do on any path.
    static constexpr uint16_t kNeedsConstructor = 0x2;
    static constexpr uint16_t kMustNotReturn = 0x4;
    // A bit of `andFlags`, which hold if they do on every path.
    static constexpr uint16_t kConstructed = 0x1;

    const StackEntry* stack = nullptr;
    int32_t stackSize = kUnreached;  // in words
    std::span<const VerifierType> registers;
    std::span<const SubroutineMask> masks;  // the outermost first
    uint16_t orFlags = 0;
    uint16_t andFlags = 0xFFFF;

    bool isReached() const { return stackSize != kUnreached; }
    VerifierType local(size_t index) const { return index < registers.size() ? registers[index] : Tag::Bogus; }
};

struct VerifierInstruction {
    Opcode opcode;  // the general form of the instruction: `iload` for `iload_2` and for `wide iload`
    bool changed;   // the state must be processed again
    bool callsInitializer;
    bool usesProtectedMember;
    uint16_t offset;
    uint16_t operand;   // a local's number, a branch target's index, or a count of dimensions
    VerifierType type;  // the constant, the class or the array that the instruction names
    const MemberRecord* member;
    std::span<const uint16_t> switchTargets;

    // The `jsr` instructions of a subroutine form a list that starts, with the last, at its first instruction.
    VerifierInstruction* lastCaller;
    VerifierInstruction* previousCaller;
    VerifierInstruction* ret;  // of a `jsr`: the instruction that returns to it, once known

    State state;
};

struct VerifierHandler {
    const ExceptionHandlerEntry* entry;
    StackEntry stack;
    uint16_t target;
};

struct MethodCode {
    std::span<VerifierInstruction> instructions;
    std::span<VerifierHandler> handlers;
};

// Cuts the context's method into instructions, and checks their operands and the exception table.
MethodCode scanCode(VerifierContext& context);

void clVerifierRunDataflow(VerifierContext& context, const MethodCode& code);

// Widens the state before `successor` to cover `incoming`, and marks it if that changes it.
void clVerifierMergeInto(VerifierContext& context, VerifierInstruction& successor, const State& incoming);

// The state with `from` replaced by `to` on the stack and in the locals, for each `from` that `matches`.
template <typename Predicate>
State replaceTypes(VerifierContext& context, State state, Predicate matches, VerifierType to) {
    size_t depth = 0;
    size_t deepest = 0;
    for (const StackEntry* entry = state.stack; entry; entry = entry->below) {
        depth++;
        if (matches(entry->type)) deepest = depth;
    }
    const StackEntry** link = &state.stack;
    for (StackEntry& entry : context.allocate<StackEntry>(deepest)) {
        entry = {matches((*link)->type) ? to : (*link)->type, (*link)->below};
        *link = &entry;
        link = &entry.below;
    }

    std::span<VerifierType> registers;
    for (size_t local = 0; local < state.registers.size(); local++) {
        if (!matches(state.registers[local])) continue;
        if (registers.empty()) state.registers = registers = context.copy(state.registers);
        registers[local] = to;
    }
    return state;
}

}  // namespace verifier
