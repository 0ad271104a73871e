#include <algorithm>
#include <numeric>
#include <tuple>
#include <utility>

#include "method_code.h"

namespace verifier {
namespace {

// Handlers of one kind merge the same state into the same instruction.
auto kind(const VerifierHandler* handler) { return std::pair(handler->target, handler->stack.type.bits()); }

// Keeps the first of each kind, of handlers that are in the order of the table; answers how many there are.
size_t keepFirstOfEachKind(std::span<const VerifierHandler*> handlers) {
    std::stable_sort(handlers.begin(), handlers.end(), [](auto* a, auto* b) { return kind(a) < kind(b); });
    auto end = std::unique(handlers.begin(), handlers.end(), [](auto* a, auto* b) { return kind(a) == kind(b); });
    std::sort(handlers.begin(), end);
    return end - handlers.begin();
}

struct Placement {
    size_t node;
    const VerifierHandler* handler;
};

// A handler with the range and the kind of an earlier one would only be dropped from every node that it went to, and a
// table may repeat one handler thousands of times: the first of each range and kind, in the order of the table.
std::span<const VerifierHandler*> distinctHandlers(VerifierContext& context,
                                                   std::span<const VerifierHandler> handlers) {
    std::span<const VerifierHandler*> distinct = context.allocate<const VerifierHandler*>(handlers.size());
    for (size_t index = 0; index < handlers.size(); index++) distinct[index] = &handlers[index];
    auto range = [](const VerifierHandler* handler) { return std::pair(handler->firstCovered, handler->endCovered); };
    std::sort(distinct.begin(), distinct.end(),
              [&](auto* a, auto* b) { return std::tuple(range(a), kind(a), a) < std::tuple(range(b), kind(b), b); });
    auto end = std::unique(distinct.begin(), distinct.end(),
                           [&](auto* a, auto* b) { return range(a) == range(b) && kind(a) == kind(b); });
    return distinct.first(end - distinct.begin());
}

}  // namespace

template <typename Visit>
void HandlerIndex::forEachNode(const VerifierHandler& handler, Visit visit) const {
    for (size_t low = handler.firstCovered + leaves_, high = handler.endCovered + leaves_; low < high;
         low /= 2, high /= 2) {
        if (low % 2) visit(low++);
        if (high % 2) visit(--high);
    }
}

HandlerIndex::HandlerIndex(VerifierContext& context, std::span<const VerifierHandler> handlers,
                           size_t instructionCount) {
    while (leaves_ < instructionCount) leaves_ *= 2;
    const std::span<const VerifierHandler*> distinct = distinctHandlers(context, handlers);
    size_t count = 0;
    for (const VerifierHandler* handler : distinct) forEachNode(*handler, [&](size_t) { count++; });
    std::span<Placement> placements = context.allocate<Placement>(count);
    count = 0;
    for (const VerifierHandler* handler : distinct) {
        forEachNode(*handler, [&](size_t node) { placements[count++] = {node, handler}; });
    }

    // By node, then by kind and by place in the table, to keep the first of each kind in a node.
    auto byKind = [](const Placement& a, const Placement& b) {
        return std::tuple(a.node, kind(a.handler), a.handler) < std::tuple(b.node, kind(b.handler), b.handler);
    };
    std::sort(placements.begin(), placements.end(), byKind);
    auto sameKind = [](const Placement& a, const Placement& b) {
        return a.node == b.node && kind(a.handler) == kind(b.handler);
    };
    placements = placements.first(std::unique(placements.begin(), placements.end(), sameKind) - placements.begin());
    std::sort(placements.begin(), placements.end(), [](const Placement& a, const Placement& b) {
        return std::pair(a.node, a.handler) < std::pair(b.node, b.handler);
    });

    firstOfNode_ = context.allocate<uint32_t>(2 * leaves_ + 1);
    held_ = context.allocate<const VerifierHandler*>(placements.size());
    for (size_t position = 0; position < placements.size(); position++) {
        firstOfNode_[placements[position].node + 1]++;
        held_[position] = placements[position].handler;
    }
    std::partial_sum(firstOfNode_.begin(), firstOfNode_.end(), firstOfNode_.begin());
    found_ = context.allocate<const VerifierHandler*>(handlers.size());
}

std::span<const VerifierHandler* const> HandlerIndex::covering(size_t instruction) {
    size_t count = 0;
    for (size_t node = instruction + leaves_; node > 0; node /= 2) {
        for (size_t position = firstOfNode_[node]; position < firstOfNode_[node + 1]; position++) {
            found_[count++] = held_[position];
        }
    }
    std::span<const VerifierHandler*> found = found_.first(count);
    std::sort(found.begin(), found.end());
    return found.first(keepFirstOfEachKind(found));
}

}  // namespace verifier
