// Walking the calling thread's frames for the security exports.
#pragma once

#include "core/export_support.h"
#include "core/privileged_record.h"

namespace ci {

// The frames that have a method, newest first: `for (FrameWalk frame(ee); frame; frame.next())`.
class FrameWalk {
public:
    explicit FrameWalk(ExecEnv* ee) : ee_(ee) {
        jvm.xe.xeFrameFirst(ee, &position_);
        settle();
    }

    void next() {
        jvm.xe.xeFrameNext(&position_);
        settle();
    }

    // Moves on by `count` frames, not counting those of reflective calls, and never stops on one of these.
    void skipCallers(int32_t count) {
        jvm.xe.xeSkipFrames(ee_, &position_, count);
        settle();
    }

    explicit operator bool() const { return method_ != nullptr; }
    MethodBlock* method() const { return method_; }
    ClassBlock* clazz() const { return method_->clazz; }
    uintptr_t identity() const { return jvm.xe.xeFrameToWord(&position_); }

    // The thread's newest privileged record if it belongs to this frame, else null.
    const PrivilegedRecord* privilege() const {
        const PrivilegedRecord* record = ee_->privilegedRecord;
        return record && record->frame == identity() ? record : nullptr;
    }

private:
    void settle() {
        method_ = nullptr;
        while (jvm.xe.xeFrameValid(&position_) && !(method_ = jvm.xe.xeFrameMethod(&position_))) {
            jvm.xe.xeFrameNext(&position_);
        }
    }

    ExecEnv* ee_;
    FrameIterator position_;
    MethodBlock* method_;
};

}  // namespace ci
