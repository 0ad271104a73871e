// A facade is the table through which a component offers its operations; a library named by a "kyx.load." property
// may fill it in place of the built-in code. Each is written once, as a list of slots in their fixed order:
//
//     #define XX_FACADE_SLOTS(SLOT, EMPTY) SLOT(xxFirst) SLOT(xxSecond) EMPTY(2) SLOT(xxFourth)
//
//     struct xxFacade {
//         FacadeHeader header;
//         XX_FACADE_SLOTS(FACADE_SLOT, FACADE_EMPTY_SLOT)
//     };
//
//     int xxInit(JvmInstance*, xxFacade* facade) {
//         XX_FACADE_SLOTS(FILL_FACADE_SLOT, SKIP_FACADE_SLOT)
//     }
//
// A slot has the name and the type of the function that fills it.
#pragma once

#include "types.h"

#define FACADE_SLOT(operation) decltype(&::operation) operation;
#define FACADE_EMPTY_SLOT(number) void* emptySlot##number;
#define FILL_FACADE_SLOT(operation) facade->operation = ::operation;
#define SKIP_FACADE_SLOT(number)

// The busiest operations exist twice, plain and with trace points, and the "highuse" keyword chooses between them.
// Each component installs its choice through this, in one store, for other threads may be calling through the slot.
template <typename Operation>
void installBuild(Operation*& slot, Operation* plain, Operation* traced, bool on) {
    __atomic_store_n(&slot, on ? traced : plain, __ATOMIC_RELAXED);
}

// Heads the instance block, every facade and data area, and the interface tables handed to outside code.
struct FacadeHeader {
    char eyecatcher[4];
    uint32_t size;  // of the whole table, this header included
    uint32_t version;
    uint32_t modification;

    static constexpr FacadeHeader of(const char (&name)[5], uint32_t size, uint32_t version = 1,
                                     uint32_t modification = 0) {
        return {{name[0], name[1], name[2], name[3]}, size, version, modification};
    }
};
static_assert(sizeof(FacadeHeader) == 16);
