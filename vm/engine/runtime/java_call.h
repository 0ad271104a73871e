// One call from the machine's own code into Java.
//
// The call gets a native frame, whose slots take the arguments and then the result. The interpreter is handed a
// fragment of bytecode, an invoke and a return, with a one-entry constant pool that names the method.
#pragma once

#include <bit>

#include "engine/opcodes.h"
#include "native_frame.h"

namespace xe {

// Arguments of two words go in high word first, as on the operand stack.

inline void pushArgument(JavaFrame* frame, Object* value) { pushSlot(frame, {.object = value}); }
inline void pushArgument(JavaFrame* frame, int32_t value) { pushSlot(frame, {.intValue = value}); }
inline void pushArgument(JavaFrame* frame, float value) { pushSlot(frame, {.floatValue = value}); }

inline void pushArgument(JavaFrame* frame, int64_t value) {
    pushArgument(frame, static_cast<int32_t>(value >> 32));
    pushArgument(frame, static_cast<int32_t>(value));
}

inline void pushArgument(JavaFrame* frame, double value) { pushArgument(frame, std::bit_cast<int64_t>(value)); }

class [[nodiscard]] JavaCall : NonCopyable {
public:
    JavaCall(ExecEnv* ee, MethodBlock* method);
    ~JavaCall();

    // Null, with an error pending, when the Java stack is full.
    JavaFrame* frame() const { return frame_; }

    // Runs the method with one of the quick invokes. False when it ends with an exception.
    bool run(Opcode invoke);

    // After a normal return: the last word of the result, and a result of two words, which has its low word first.
    StackSlot resultWord() const { return frame_->top[-1]; }
    uint64_t resultPair() const { return uint64_t{frame_->top[-1].bits} << 32 | frame_->top[-2].bits; }

private:
    ExecEnv* ee_;
    MethodBlock* method_;
    JavaFrame* frame_;
};

}  // namespace xe
