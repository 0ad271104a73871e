// Where paths meet. Each merge first tests whether the state that is there already covers the incoming one, which is
// the usual case and costs no memory; it answers whether anything changed.

#include <algorithm>

#include "method_code.h"

namespace verifier {
namespace {

bool coversStack(VerifierContext& context, const StackEntry* known, const StackEntry* incoming) {
    for (; known != incoming; known = known->below, incoming = incoming->below) {
        if (!known || !incoming || known->type.words() != incoming->type.words()
            || !context.clVerifierIsAssignable(incoming->type, known->type)) {
            return false;
        }
    }
    return true;
}

bool clVerifierMergeStack(VerifierContext& context, State& known, const State& incoming) {
    if (known.stackSize != incoming.stackSize) {
        context.clVerifyError("Inconsistent stack height %d != %d", known.stackSize, incoming.stackSize);
    }
    if (coversStack(context, known.stack, incoming.stack)) return false;

    const StackEntry** link = &known.stack;
    for (const StackEntry* other = incoming.stack; *link != other; other = other->below) {
        VerifierType joined = *link && other ? context.join(other->type, (*link)->type) : Tag::Bogus;
        if (joined == Tag::Bogus) context.clVerifyError("Mismatched stack types");
        StackEntry& entry = context.allocate<StackEntry>(1).front();
        entry = {joined, (*link)->below};
        *link = &entry;
        link = &entry.below;
    }
    return true;
}

bool clVerifierMergeRegisters(VerifierContext& context, State& known, const State& incoming) {
    const bool shrinks = incoming.registers.size() < known.registers.size();
    if (shrinks) known.registers = known.registers.first(incoming.registers.size());
    if (known.registers.data() == incoming.registers.data()) return shrinks;

    size_t local = 0;
    while (local < known.registers.size()
           && context.clVerifierIsAssignable(incoming.registers[local], known.registers[local])) {
        local++;
    }
    if (local == known.registers.size()) return shrinks;

    std::span<VerifierType> joined = context.copy(known.registers);
    for (; local < joined.size(); local++) joined[local] = context.join(incoming.registers[local], joined[local]);
    while (!joined.empty() && joined.back() == Tag::Bogus) joined = joined.first(joined.size() - 1);
    known.registers = joined;
    return true;
}

bool coversMask(const SubroutineMask& known, const SubroutineMask& incoming) {
    return known.entry == incoming.entry
           && std::ranges::equal(known.used, incoming.used,
                                 [](uint32_t has, uint32_t other) { return (other & ~has) == 0; });
}

// Only the subroutines that both paths are in remain.
bool mergeMasks(VerifierContext& context, State& known, const State& incoming) {
    if (known.masks.empty() || std::ranges::equal(known.masks, incoming.masks, coversMask)) return false;

    std::span<SubroutineMask> common = context.allocate<SubroutineMask>(known.masks.size());
    size_t count = 0;
    bool gainedBits = false;
    auto unmatched = incoming.masks.begin();
    for (const SubroutineMask& mask : known.masks) {
        auto other = std::ranges::find(unmatched, incoming.masks.end(), mask.entry, &SubroutineMask::entry);
        if (other == incoming.masks.end()) continue;
        unmatched = other + 1;
        gainedBits |= !coversMask(mask, *other);
        std::span<uint32_t> used = context.copy(mask.used);
        std::ranges::transform(used, other->used, used.begin(), [](uint32_t a, uint32_t b) { return a | b; });
        common[count++] = {mask.entry, used};
    }
    known.masks = common.first(count);
    return gainedBits || count != common.size();
}

bool clVerifierMergeFlags(State& known, const State& incoming) {
    const bool changes = (incoming.orFlags & ~known.orFlags) || (known.andFlags & ~incoming.andFlags);
    known.orFlags |= incoming.orFlags;
    known.andFlags &= incoming.andFlags;
    return changes;
}

}  // namespace

void clVerifierMergeInto(VerifierContext& context, VerifierInstruction& successor, const State& incoming) {
    State& known = successor.state;
    if (!known.isReached()) {
        known = incoming;
        successor.changed = true;
        return;
    }
    successor.changed |= clVerifierMergeStack(context, known, incoming);
    successor.changed |= clVerifierMergeRegisters(context, known, incoming);
    successor.changed |= mergeMasks(context, known, incoming);
    successor.changed |= clVerifierMergeFlags(known, incoming);
}

}  // namespace verifier
