// The bytes of one method's code, with labels, jumps, the depth of the operand stack and the line table.
#pragma once

#include <map>
#include <vector>

#include "emit/bytes.h"
#include "emit/opcodes.h"
#include "support/source_file.h"

namespace javac {

class Label {
public:
    Label() = default;
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

private:
    friend class Assembler;

    struct Use {
        int instruction;  // which the offset is relative to
        int operand;
        int width;
    };

    int target_ = -1;
    int stackDepth_ = -1;  // known once something jumps here
    std::vector<Use> uses_;
};

// Collects the bytes of one method. It follows the depth of the operand stack and whether the current place can be
// reached; what is emitted at a place that cannot is dropped, so callers need not care about dead code.
class Assembler {
public:
    // With long jumps every branch has a 32-bit offset.
    explicit Assembler(bool useLongJumps) : useLongJumps_(useLongJumps) {}

    int pc() const { return static_cast<int>(code_.size()); }
    bool isReachable() const { return isReachable_; }

    // `stackChange` is in words. The operands of the instruction are appended to what is returned.
    Bytes& emit(Op op, int stackChange);
    // An instruction that control does not come back from.
    void emitFinal(Op op);
    void emitLocal(Op op, int stackChange, int slot);
    void emitIncrement(int slot, int amount);
    void emitSubroutineReturn(int slot);

    void jump(Label& label);
    void branch(Op condition, Label& label);
    void callSubroutine(Label& label);
    void emitSwitch(const std::map<int32_t, Label*>& cases, Label& otherwise);

    void bind(Label& label);
    // Makes this place reachable for something that is emitted later: an exception range or a backward jump.
    void beginEntryPoint(int stackDepth);

    // Applies from the next instruction on.
    void setLine(Position position) { position_ = position; }

    // If so the code is useless, and must be generated again with long jumps.
    bool hasJumpOutOfRange() const { return hasJumpOutOfRange_; }
    int maxStack() const { return maxStack_; }
    const Bytes& code() const { return code_; }
    const Table& lineNumbers() const { return lineNumbers_; }

private:
    void changeStack(int words);
    void recordLine();
    void emitJump(Op op, int stackChange, int width, Label& label);
    void emitOffset(int instruction, int width, Label& label);
    void patch(const Label::Use& use, int target);

    const bool useLongJumps_;
    Bytes code_;
    Bytes droppedOperands_;
    bool isReachable_ = true;
    bool hasJumpOutOfRange_ = false;
    int stackDepth_ = 0;
    int maxStack_ = 0;
    Position position_;
    int lastLine_ = 0;
    Table lineNumbers_;
};

}  // namespace javac
