// JNI weak global references: the nodes of one ring, guarded by the Heap lock. A deleted node is kept for reuse and
// never goes back to the host, so deleting it a second time is safely refused.
#include "collection/collector.h"
#include "reset/reusable.h"
#include "tables.h"

namespace st {
namespace {

struct WeakGlobalRefNode {
    Object* referent;  // first, since the reference that JNI hands out is this word's address
    WeakGlobalRefNode* next;
    WeakGlobalRefNode* previous;
    WeakGlobalRefNode* self;  // null unless the node is in use
};

constinit WeakGlobalRefNode sentinel{nullptr, &sentinel, &sentinel, nullptr};
WeakGlobalRefNode* deletedNodes;

WeakGlobalRefNode* newNode() {
    WeakGlobalRefNode* node = deletedNodes;
    if (!node) return static_cast<WeakGlobalRefNode*>(sysMalloc(sizeof(WeakGlobalRefNode)));
    deletedNodes = node->next;
    return node;
}

}  // namespace

void forEachWeakGlobalRef(SlotVisitor visit) {
    for (WeakGlobalRefNode* node = sentinel.next; node != &sentinel; node = node->next) visit(&node->referent);
}

void stProcessWeakGlobalRefs() {
    TRACE_CALL(stProcessWeakGlobalRefs);
    forEachWeakGlobalRef([](Object** referent) {
        *referent = followPromotion(*referent);
        clearIfDead(referent);
    });
}

}  // namespace st

using namespace st;

Object** stNewWeakGlobalRef(ExecEnv* ee, Object* object) {
    TRACE_CALL(stNewWeakGlobalRef, object);
    HeapLock lock(ee);
    WeakGlobalRefNode* node = newNode();
    if (!node) {
        TRACE(stNoWeakGlobalRef, object);
        return nullptr;
    }
    *node = {object, &sentinel, sentinel.previous, node};
    node->previous->next = sentinel.previous = node;
    return &node->referent;
}

bool stDeleteWeakGlobalRef(ExecEnv* ee, Object** reference) {
    TRACE_CALL(stDeleteWeakGlobalRef, reference);
    auto* node = reinterpret_cast<WeakGlobalRefNode*>(reference);
    HeapLock lock(ee);
    if (!node || node->self != node) return false;
    node->previous->next = node->next;
    node->next->previous = node->previous;
    *node = {.next = deletedNodes};
    deletedNodes = node;
    return true;
}
