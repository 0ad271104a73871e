// Chunks of heap, in use and free, and lists of the free ones.
#pragma once

#include <cstring>

#include "storage/object.h"
#include "support/basics.h"

namespace st {

template <typename T>
constexpr T smallerOf(T first, T second) {
    return second < first ? second : first;
}

template <typename T>
constexpr T largerOf(T first, T second) {
    return first < second ? second : first;
}

inline ObjectHeader* headerAt(uintptr_t chunk) { return pointerTo<ObjectHeader>(chunk); }
inline uintptr_t chunkOf(const Object* object) { return addressOf(object->header()); }

// Most objects are a few words long, and for those a call would cost more than the stores.
inline void clearData(ObjectHeader* header, uint32_t chunkSize) {
    constexpr uint32_t kLargestInlineClear = 60;
    uint32_t* word = header->object()->data<uint32_t>();
    if (chunkSize > kLargestInlineClear) {
        std::memset(word, 0, chunkSize - sizeof(ObjectHeader));
        return;
    }
    volatile uint32_t* const end = pointerTo<uint32_t>(addressOf(header) + chunkSize);
    *word = 0;
    for (volatile uint32_t* pair = word + 1; pair != end; pair += 2) {
        pair[0] = 0;
        pair[1] = 0;
    }
}

inline Object* formatObject(uintptr_t chunk, uint32_t size, uintptr_t mptr, uint32_t flags) {
    *headerAt(chunk) = {size, mptr, flags};
    return headerAt(chunk)->object();
}

inline Object* formatClearedObject(uintptr_t chunk, uint32_t size, uintptr_t mptr, uint32_t flags) {
    clearData(headerAt(chunk), size);
    return formatObject(chunk, size, mptr, flags);
}

// A filler is a byte array that stands in for space from which objects are carved, top down.
inline Object* formatFiller(uintptr_t chunk, uint32_t size, uint32_t length) {
    return formatObject(chunk, size, length, typeFlagsFor(ArrayType::Byte));
}

inline void shrinkFiller(Object* filler, uint32_t bytes) {
    filler->length -= bytes;
    filler->header()->olink -= bytes;
}

struct FreeChunk {
    uint32_t size;
    FreeChunk* next;  // only while the chunk is listed; a chunk may be too small to have this word to itself

    static FreeChunk* format(uintptr_t start, uint32_t size) {
        FreeChunk* chunk = pointerTo<FreeChunk>(start);
        chunk->size = size;
        return chunk;
    }

    uintptr_t start() const { return addressOf(this); }
    uintptr_t end() const { return start() + size; }
};

// Makes [from, to) walkable, without listing it.
inline void formatFreeSpace(uintptr_t from, uintptr_t to) {
    while (from < to) from = FreeChunk::format(from, smallerOf<uint32_t>(to - from, kMaxChunkSize))->end();
}

// In address order. Where an operation takes `previous`, it is the chunk before the one meant, or null for the head.
struct FreeList {
    FreeChunk* head;
    FreeChunk* tail;

    bool isEmpty() const { return head == nullptr; }
    FreeChunk*& linkAfter(FreeChunk* previous) { return previous ? previous->next : head; }

    void insertAfter(FreeChunk* previous, FreeChunk* chunk) {
        chunk->next = linkAfter(previous);
        linkAfter(previous) = chunk;
        if (!chunk->next) tail = chunk;
    }

    FreeChunk* removeAfter(FreeChunk* previous) {
        FreeChunk* chunk = linkAfter(previous);
        linkAfter(previous) = chunk->next;
        if (!chunk->next) tail = previous;
        return chunk;
    }

    void append(FreeChunk* chunk) { insertAfter(tail, chunk); }

    void append(const FreeList& more) {
        if (more.isEmpty()) return;
        linkAfter(tail) = more.head;
        tail = more.tail;
    }

    void insertInOrder(FreeChunk* chunk) {
        FreeChunk* previous = addressOf(tail) < chunk->start() ? tail : nullptr;
        while (linkAfter(previous) && linkAfter(previous)->start() < chunk->start()) previous = linkAfter(previous);
        insertAfter(previous, chunk);
    }

    // Cuts `size` bytes off the front of a chunk and takes them off the list. The rest stays listed if it has at least
    // `minimum` bytes; otherwise it becomes dark matter, whose size is the answer.
    uint32_t cutAfter(FreeChunk* previous, uint32_t size, uint32_t minimum) {
        FreeChunk* chunk = removeAfter(previous);
        const uint32_t restSize = chunk->size - size;
        if (restSize == 0) return 0;
        chunk->size = size;
        FreeChunk* rest = FreeChunk::format(chunk->end(), restSize);
        if (restSize < minimum) return restSize;
        insertAfter(previous, rest);
        return 0;
    }

    uint32_t length() const {
        uint32_t count = 0;
        for (const FreeChunk* chunk = head; chunk; chunk = chunk->next) count++;
        return count;
    }
};

}  // namespace st
