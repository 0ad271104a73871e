#include <algorithm>
#include <numeric>
#include <tuple>

#include "method_code.h"

namespace verifier {
namespace {

auto rangeAndTarget(const VerifierHandler* handler) {
    return std::tuple(handler->firstCovered, handler->endCovered, handler->target, handler->stack.type.bits());
}

// The handlers that are not repeats of earlier ones, in the order of the table.
std::span<const VerifierHandler*> distinctHandlers(VerifierContext& context,
                                                   std::span<const VerifierHandler> handlers) {
    std::span<const VerifierHandler*> sorted = context.allocate<const VerifierHandler*>(handlers.size());
    std::ranges::transform(handlers, sorted.begin(), [](const VerifierHandler& handler) { return &handler; });
    auto before = [](auto* a, auto* b) { return rangeAndTarget(a) < rangeAndTarget(b); };
    auto same = [](auto* a, auto* b) { return rangeAndTarget(a) == rangeAndTarget(b); };
    std::stable_sort(sorted.begin(), sorted.end(), before);
    std::span<const VerifierHandler*> distinct =
        sorted.first(std::unique(sorted.begin(), sorted.end(), same) - sorted.begin());
    std::sort(distinct.begin(), distinct.end());
    return distinct;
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
    std::span<const VerifierHandler*> distinct = distinctHandlers(context, handlers);
    firstOfNode_ = context.allocate<uint32_t>(2 * leaves_ + 1);
    for (const VerifierHandler* handler : distinct)
        forEachNode(*handler, [&](size_t node) { firstOfNode_[node + 1]++; });
    std::partial_sum(firstOfNode_.begin(), firstOfNode_.end(), firstOfNode_.begin());

    held_ = context.allocate<const VerifierHandler*>(firstOfNode_.back());
    std::span<uint32_t> filled = context.copy<uint32_t>(firstOfNode_);
    for (const VerifierHandler* handler : distinct) {
        forEachNode(*handler, [&](size_t node) { held_[filled[node]++] = handler; });
    }
    found_ = context.allocate<const VerifierHandler*>(distinct.size());
}

std::span<const VerifierHandler* const> HandlerIndex::covering(size_t instruction) {
    size_t count = 0;
    for (size_t node = instruction + leaves_; node > 0; node /= 2) {
        for (size_t position = firstOfNode_[node]; position < firstOfNode_[node + 1]; position++) {
            found_[count++] = held_[position];
        }
    }
    std::span<const VerifierHandler*> found = found_.first(count);
    std::ranges::sort(found);
    return found;
}

}  // namespace verifier
