#include "context.h"

#include <algorithm>
#include <cstdarg>

#include "core/print.h"
#include "engine/exceptions.h"
#include "threads/exec_env.h"
#include "trace/class_parser.h"

namespace verifier {

struct VerifierHeap::Segment {
    Segment* next;
    size_t size;
    size_t used;

    uint8_t* data() { return reinterpret_cast<uint8_t*>(this + 1); }
};

VerifierHeap::~VerifierHeap() {
    reset();
    while (spare_) sysFree(std::exchange(spare_, spare_->next));
}

void* VerifierHeap::allocate(uint64_t wanted) {
    if (wanted > PTRDIFF_MAX / 2) return nullptr;
    size_t size = alignUp(static_cast<size_t>(wanted), 4);
    if (!used_ || size > used_->size - used_->used) {
        bool reuse = spare_ && size <= spare_->size;
        size_t capacity = reuse ? spare_->size : std::max(size, kSegmentSize);
        void* block = reuse ? std::exchange(spare_, spare_->next) : sysMalloc(sizeof(Segment) + capacity);
        if (!block) return nullptr;
        used_ = new (block) Segment{used_, capacity, 0};
    }
    return used_->data() + std::exchange(used_->used, used_->used + size);
}

VerifierHeap::Mark VerifierHeap::mark() const { return {used_, used_ ? used_->used : 0}; }

void VerifierHeap::release(Mark mark) {
    while (used_ != mark.segment) {
        Segment* segment = used_;
        used_ = std::exchange(segment->next, spare_);
        spare_ = segment;
    }
    if (used_) used_->used = mark.used;
}

void VerifierHeap::reset() { release({nullptr, 0}); }

void VerifierContext::beginMethod(const MethodBlock& next) {
    method = &next;
    methodHeap_.reset();
}

void VerifierContext::clVerifyError(const char* format, ...) {
    char message[300];
    if (method) {
        jio_snprintf(message, sizeof(message), "(class: %s, method: %s signature: %s) ", clazz->name, method->name,
                     method->signature);
    } else if (field) {
        jio_snprintf(message, sizeof(message), "(class: %s, field: %s) ", clazz->name, field->name);
    } else {
        jio_snprintf(message, sizeof(message), "(class: %s) ", clazz->name);
    }
    size_t length = std::strlen(message);
    va_list arguments;
    va_start(arguments, format);
    jio_vsnprintf(message + length, sizeof(message) - length, format, arguments);
    va_end(arguments);

    TRACE(clVerifyError, message);
    bool verifiedElsewhere = clazz->isShared() && clazz->hasState(ClassBlock::kVerified);
    if (!ee->exceptionPending && !verifiedElsewhere) xeSignalException(ee, "java/lang/VerifyError", nullptr, message);
    std::longjmp(exit, 1);
}

void VerifierContext::outOfMemory(const char* message) {
    xeSignalOutOfMemory(ee, message);
    std::longjmp(exit, 1);
}

}  // namespace verifier
