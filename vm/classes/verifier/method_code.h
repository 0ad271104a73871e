// A method as the data flow sees it.
#pragma once

#include <algorithm>

#include "context.h"
#include "engine/opcodes.h"

namespace verifier {

struct StackEntry {
    VerifierType type;  // a long or double is one entry
    const StackEntry* below;
};

// A subroutine that is being executed. A state's calls form a list from the innermost outwards.
struct SubroutineCall {
    uint32_t entry;  // the index of the subroutine's first instruction
    uint32_t depth;  // how many calls enclose this one
    const SubroutineCall* caller;

    uint32_t count() const { return depth + 1; }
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
    const SubroutineCall* subroutines = nullptr;  // the innermost first
    std::span<const uint16_t> uses;               // by local; see `usesOf`
    uint16_t orFlags = 0;
    uint16_t andFlags = 0xFFFF;

    bool isReached() const { return stackSize != kUnreached; }
    uint32_t depth() const { return subroutines ? subroutines->count() : 0; }

    // Which locals each subroutine being executed has read or written since it was entered. After its `ret`, the
    // caller has the subroutine's types for those locals and its own for the rest.
    //
    // A subroutine that has used a local was entered after every one that has not, because a use marks the local in
    // all of them: the locals of an inner subroutine are a subset of those of the one that called it. So one count per
    // local says it all: how many of the subroutines, counted from the outermost, have used it. A use changes one
    // count, whatever the depth. Leaving subroutines changes none, so a count may exceed the depth, until a subroutine
    // is entered.
    uint32_t usesOf(size_t local) const { return std::min(storedUses(local), depth()); }
    bool hasUsed(const SubroutineCall& call, size_t local) const { return storedUses(local) > call.depth; }
    uint32_t storedUses(size_t local) const { return local < uses.size() ? uses[local] : 0; }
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

    // A `ret` need only return again to the callers whose states changed since it last did, unless its own state
    // changed too. Those callers form a list, which `ret` starts.
    bool returnsWaiting;  // of a `ret`: a caller has been processed since
    bool callerChanged;   // of a `jsr`: it is on its `ret`'s list
    VerifierInstruction* changedCallers;
    VerifierInstruction* nextChangedCaller;

    State state;
};

struct VerifierHandler {
    const ExceptionHandlerEntry* entry;
    StackEntry stack;
    uint16_t target;
    uint16_t firstCovered;  // the indexes of the instructions in its range
    uint16_t endCovered;
};

// Finds the handlers whose ranges cover an instruction, in the order of the exception table, without looking at the
// others. Of the handlers that cover it with one target and one type, only the first is given: the others would merge
// the same state into the same instruction again.
//
// A tree of ranges of instructions, each node half of its parent's, holds every handler in the few nodes that together
// make up its range; the handlers of an instruction are those of the nodes on the way from its leaf to the root. A
// node holds one handler for each target and type.
class HandlerIndex {
public:
    HandlerIndex(VerifierContext& context, std::span<const VerifierHandler> handlers, size_t instructionCount);

    // Valid until the next call.
    std::span<const VerifierHandler* const> covering(size_t instruction);

private:
    template <typename Visit>
    void forEachNode(const VerifierHandler& handler, Visit visit) const;

    size_t leaves_ = 1;
    std::span<uint32_t> firstOfNode_;  // where each node's handlers begin in `held_`, and one more for the end
    std::span<const VerifierHandler*> held_;
    std::span<const VerifierHandler*> found_;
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
