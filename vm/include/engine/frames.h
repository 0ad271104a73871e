// The frames of interpreted methods. They live on the thread's machine stack, which is also the operand stack:
//
//      higher addresses
//      | local 0            |  <- locals register   the arguments, left where the caller pushed them
//      | ...                |
//      | local maxLocals-1  |                       the other locals, reserved by the invoker and not cleared
//      | return address     |
//      | callerFrame        |  <- frame register
//      | ...                |                       MmiFrame
//      | anchor             |  <- MmiFrame*         what other components call the frame's address
//      | monitors           |
//      | handler            |                       ExceptionRegistrationRecord  } only in a CatchFrame: a call-in,
//      | previous           |  <- chain head                                     } or a method with an exception
//      | execEnv            |                                                    } table
//      | resumeWord         |                                                    }
//      | operand stack      |  <- stack pointer
//      lower addresses
//
// A long or double takes two words, in locals and on the operand stack alike: the high half comes first, so the pair
// reads as one little-endian value at the address of its second word.
#pragma once

#include <cstddef>
#include <cstdint>

#include "types.h"

struct JavaFrame;
struct MmiContext;
struct MmiExceptionRecord;

// The monitor that a synchronized frame holds, chained from the registration that was topmost when it was entered.
struct MonitorListNode {
    MonitorListNode* next;
    Object* syncObject;  // null in a frame that is not synchronized
};

struct MmiFrame {
    uint32_t anchor;         // non-zero exactly when the frame is part of a CatchFrame
    MethodBlock* method;     // null in a call-in frame
    uint8_t* pc;             // null until the frame first calls out or raises
    uintptr_t constantPool;  // address of entry 0, perhaps with kDeferredQuickening
    MonitorListNode monitorLink;
    uint32_t argWords;      // of the call that this frame is making
    int32_t countdown;      // back edges left before the compiler is asked
    uintptr_t callerFrame;  // the caller's frame register, or kCallInMarker

    // Set while the invoke at `pc` runs its callee without having been rewritten yet.
    static constexpr uintptr_t kDeferredQuickening = 1;
    static constexpr uintptr_t kCallInMarker = 0xdeadbeef;

    static MmiFrame* fromFrameRegister(uintptr_t frameRegister) {
        return reinterpret_cast<MmiFrame*>(frameRegister - offsetof(MmiFrame, callerFrame));
    }

    bool isCallIn() const { return callerFrame == kCallInMarker; }
    MmiFrame* caller() const { return fromFrameRegister(callerFrame); }  // not of a call-in frame
    uintptr_t poolAddress() const { return constantPool & ~kDeferredQuickening; }

    // Local `index` of a method with `maxLocals` locals; the return address lies between them and the frame.
    uint32_t* localAddress(uint32_t maxLocals, uint32_t index) {
        return reinterpret_cast<uint32_t*>(&callerFrame) + 1 + maxLocals - index;
    }
};
static_assert(sizeof(MmiFrame) == 36 && offsetof(MmiFrame, callerFrame) == 32);

// The record of one run of interpreted frames, entered from native code; it lives in the call-in frame. The ExecEnv
// points at the newest.
struct MmiLink {
    MmiLink* older;
    MmiFrame* anchor;  // the newest interpreted frame of the run
};

struct ExceptionRegistrationRecord;

// Decides where a raised exception is caught, and rewrites the context to continue there. False: not taken.
using MmiSehHandler = bool (*)(MmiExceptionRecord* exception, ExceptionRegistrationRecord* topmost,
                               MmiContext* context);

struct ExceptionRegistrationRecord {
    ExceptionRegistrationRecord* previous;
    MmiSehHandler handler;
    MonitorListNode* monitors;  // of the newer frames, up to and including the next CatchFrame; newest first
};

// A frame at which an exception can stop.
struct CatchFrame {
    const void* resumeWord;  // call-in: the exception exit; method: its own address, the empty operand stack
    ExecEnv* execEnv;
    ExceptionRegistrationRecord record;
    MmiFrame frame;

    static CatchFrame* of(ExceptionRegistrationRecord* record) {
        return reinterpret_cast<CatchFrame*>(reinterpret_cast<char*>(record) - offsetof(CatchFrame, record));
    }
};
static_assert(offsetof(CatchFrame, frame) == 20);

// The oldest frame of an activation, built by mmiCallJava.
struct CallInFrame {
    MmiFrame frame;
    uint32_t savedRegisters[4];
    MmiLink link;
    JavaFrame* javaFrame;  // current when the call began; stack walks continue there
    uint32_t* resultSlots;
    uint32_t unused;
    MmiLink* savedLink;
    ExceptionRegistrationRecord* record;
    const void* returnAddress;
    ExecEnv* execEnvArgument;
    uint8_t* stubArgument;

    static CallInFrame* of(MmiFrame* frame) { return reinterpret_cast<CallInFrame*>(frame); }
};
static_assert(offsetof(CallInFrame, javaFrame) == 60 && offsetof(CallInFrame, returnAddress) == 80);
