// Where paths meet. Each merge first tests whether the state that is there already covers the incoming one, which is
// the usual case and costs no memory; it answers whether anything changed.

#include <algorithm>
#include <numeric>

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

bool sameSubroutines(const SubroutineCall* known, const SubroutineCall* incoming) {
    for (; known != incoming; known = known->caller, incoming = incoming->caller) {
        if (!known || !incoming || known->entry != incoming->entry) return false;
    }
    return true;
}

// Whichever path used a local has used it.
bool mergeSameSubroutines(VerifierContext& context, State& known, const State& incoming) {
    const size_t size = incoming.uses.size();
    if (known.uses.data() == incoming.uses.data() && size <= known.uses.size()) return false;
    size_t local = 0;
    while (local < size && incoming.usesOf(local) <= known.usesOf(local)) local++;
    if (local == size) return false;

    std::span<uint16_t> uses = context.allocate<uint16_t>(std::max(size, known.uses.size()));
    for (size_t each = 0; each < uses.size(); each++) {
        uses[each] = static_cast<uint16_t>(std::max(known.usesOf(each), incoming.usesOf(each)));
    }
    known.uses = uses;
    return true;
}

std::span<const SubroutineCall*> outermostFirst(VerifierContext& context, const SubroutineCall* innermost) {
    std::span<const SubroutineCall*> calls =
        context.allocate<const SubroutineCall*>(innermost ? innermost->count() : 0);
    for (const SubroutineCall* call = innermost; call; call = call->caller) calls[call->depth] = call;
    return calls;
}

// Only the subroutines that both paths are in remain, matched in order, each having used what it used on either path.
// The work is done in memory that is given back, and a merge that changes nothing keeps none, so that many paths from
// deep subroutines into one handler cost no more than the states they leave.
bool mergeSubroutines(VerifierContext& context, State& known, const State& incoming) {
    if (!known.subroutines) return false;
    if (sameSubroutines(known.subroutines, incoming.subroutines)) return mergeSameSubroutines(context, known, incoming);

    const VerifierHeap::Mark unchanged = context.mark();
    std::span<uint16_t> uses = context.allocate<uint16_t>(std::max(known.uses.size(), incoming.uses.size()));
    std::span<SubroutineCall> calls = context.allocate<SubroutineCall>(known.depth());
    const VerifierHeap::Mark scratch = context.mark();

    // The calls that remain are counted at each depth of either list, so that the counts of uses can be translated.
    std::span<const SubroutineCall*> mine = outermostFirst(context, known.subroutines);
    std::span<const SubroutineCall*> theirs = outermostFirst(context, incoming.subroutines);
    std::span<uint16_t> keptBelowMine = context.allocate<uint16_t>(mine.size() + 1);
    std::span<uint16_t> keptBelowTheirs = context.allocate<uint16_t>(theirs.size() + 1);
    const SubroutineCall* kept = nullptr;
    size_t unmatched = 0;
    for (size_t depth = 0; depth < mine.size(); depth++) {
        size_t other = unmatched;
        while (other < theirs.size() && theirs[other]->entry != mine[depth]->entry) other++;
        if (other == theirs.size()) continue;
        keptBelowMine[depth + 1] = keptBelowTheirs[other + 1] = 1;
        unmatched = other + 1;
        SubroutineCall& call = calls[kept ? kept->count() : 0];
        call = {mine[depth]->entry, kept ? kept->count() : 0, kept};
        kept = &call;
    }
    std::partial_sum(keptBelowMine.begin(), keptBelowMine.end(), keptBelowMine.begin());
    std::partial_sum(keptBelowTheirs.begin(), keptBelowTheirs.end(), keptBelowTheirs.begin());

    bool gainedUses = false;
    for (size_t local = 0; local < uses.size(); local++) {
        const uint16_t before = keptBelowMine[known.usesOf(local)];
        uses[local] = std::max(before, keptBelowTheirs[incoming.usesOf(local)]);
        gainedUses |= uses[local] != before;
    }
    const bool lostCalls = keptBelowMine.back() != mine.size();
    context.release(scratch);
    if (!lostCalls && !gainedUses) {
        context.release(unchanged);
        return false;
    }
    if (lostCalls) known.subroutines = kept;
    known.uses = uses;
    return true;
}

bool clVerifierMergeFlags(State& known, const State& incoming) {
    const bool changes = (incoming.orFlags & ~known.orFlags) || (known.andFlags & ~incoming.andFlags);
    known.orFlags |= incoming.orFlags;
    known.andFlags &= incoming.andFlags;
    return changes;
}

void noteChangedCaller(VerifierInstruction& successor) {
    if (!successor.changed || !successor.ret || std::exchange(successor.callerChanged, true)) return;
    successor.nextChangedCaller = std::exchange(successor.ret->changedCallers, &successor);
}

}  // namespace

void clVerifierMergeInto(VerifierContext& context, VerifierInstruction& successor, const State& incoming) {
    State& known = successor.state;
    if (!known.isReached()) {
        known = incoming;
        successor.changed = true;
        return noteChangedCaller(successor);
    }
    successor.changed |= clVerifierMergeStack(context, known, incoming);
    successor.changed |= clVerifierMergeRegisters(context, known, incoming);
    successor.changed |= mergeSubroutines(context, known, incoming);
    successor.changed |= clVerifierMergeFlags(known, incoming);
    noteChangedCaller(successor);
}

}  // namespace verifier
