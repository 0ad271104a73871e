// An object's lock lives in its `locknflags` word, above the flag byte, which every change of the lock keeps.
//
//                  31   30 ............ 16   15 ........ 8   7 .... 0
//     unlocked      0            0                 0           flags
//     flat          0      owner's ident      entries - 1      flags
//     inflated      1       index of the pooled monitor        flags
//     proxy         1    all ones: the object is shared        flags
//
// Code that takes the uncontended paths inline must do exactly this, and call the facade in every other case:
//
//     enter    compare-and-swap the word from `flags` to `lockIdent | flags`
//     again    if (word ^ lockIdent) < kNestingMask, store word + kOneEntry
//     leave    if (word ^ lockIdent) <= kFlagsMask, store `flags`, fence (on a multiprocessor), and if the header's
//              contention bit is set call lkNotifyFlatContender
//     unnest   otherwise, if (word ^ lockIdent) <= kNestingMask | kFlagsMask, store word - kOneEntry
#pragma once

#include <cstdint>

struct LockWord {
    static constexpr uint32_t kFlagsMask = 0xFF;
    static constexpr uint32_t kOneEntry = 0x100;
    static constexpr uint32_t kNestingMask = 0xFF00;
    static constexpr uint32_t kIdentShift = 16;
    static constexpr uint32_t kIdentMask = 0x7FFF0000;
    static constexpr uint32_t kInflated = 0x80000000;
    static constexpr uint32_t kIndexShift = 8;
    static constexpr uint32_t kProxy = 0xFFFFFF00;
    static constexpr uint32_t kProxyIndex = 0x7FFFFF;
    static constexpr uint32_t kMaxFlatEntries = 256;

    uint32_t bits;

    constexpr uint32_t flags() const { return bits & kFlagsMask; }
    constexpr bool isFlat() const { return (bits & kInflated) == 0; }
    constexpr bool isProxy() const { return (bits & kProxy) == kProxy; }
    constexpr bool isInflated() const { return !isFlat() && !isProxy(); }

    // Of a flat word. The owner is an ident in its shifted form, 0 when there is none.
    constexpr uint32_t owner() const { return bits & kIdentMask; }
    constexpr uint32_t entries() const { return (bits & kNestingMask) / kOneEntry + 1; }

    // Of an inflated word.
    constexpr uint32_t monitorIndex() const { return (bits & ~kInflated) >> kIndexShift; }
};
