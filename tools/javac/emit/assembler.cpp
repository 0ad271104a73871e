// Laying out instructions: the operand stack's depth, the line table, and jumps to labels. The assertions, which
// the debug preset checks, hold the compiler's own code generators to what an instruction may assume.
#include "emit/assembler.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "model/class_format.h"

namespace javac {

// The depth changes only here, so maxStack_ is the deepest that the stack has been anywhere in the
// method.
void Assembler::changeStack(int words) {
    stackDepth_ += words;
    assert(stackDepth_ >= 0 && "an instruction takes more words than the operand stack holds");
    maxStack_ = std::max(maxStack_, stackDepth_);
}

// Taking position_ clears it, so only the first instruction after setLine can start a row, and
// only if its line differs from the last one. This runs before the opcode is written, so pc() is
// where that instruction starts.
void Assembler::recordLine() {
    int line = std::min<int>(std::exchange(position_, {}).line(), kMaxU2);
    if (std::exchange(lastLine_, line) != line) lineNumbers_.addRow().u2(pc()).u2(line);
}

Bytes& Assembler::emit(Op op, int stackChange) {
    if (!isReachable_) return droppedOperands_;
    if (position_.file) recordLine();
    changeStack(stackChange);
    return code_.u1(static_cast<uint8_t>(op));
}

// The depth is left alone, since bind or beginEntryPoint sets it anew before anything more is
// emitted.
void Assembler::emitFinal(Op op) {
    emit(op, 0);
    isReachable_ = false;
}

void Assembler::emitLocal(Op op, int stackChange, int slot) {
    assert(std::in_range<uint16_t>(slot) && "a local's slot fits the wide form");
    if (std::in_range<uint8_t>(slot)) {
        emit(op, stackChange).u1(slot);
    } else {
        emit(Op::wide, stackChange).u1(static_cast<uint8_t>(op)).u2(slot);
    }
}

// The short form has one byte for each operand: adding -128 to slot 255 fits, but adding 128, or
// using slot 256, needs the wide form.
void Assembler::emitIncrement(int slot, int amount) {
    if (std::in_range<uint8_t>(slot) && std::in_range<int8_t>(amount)) {
        emit(Op::iinc, 0).u1(slot).u1(amount);
    } else {
        emit(Op::wide, 0).u1(static_cast<uint8_t>(Op::iinc)).u2(slot).u2(amount);
    }
}

void Assembler::emitSubroutineReturn(int slot) {
    emitLocal(Op::ret, 0, slot);
    isReachable_ = false;
}

// The offset counts from the jump's opcode, not from its operand: a jump at 10 to 25 stores 15.
void Assembler::patch(const Label::Use& use, int target) {
    int offset = target - use.instruction;
    if (use.width == 2 && !std::in_range<int16_t>(offset)) hasJumpOutOfRange_ = true;
    code_.patch(use.operand, use.width, offset);
}

// Zeros hold the place of an offset until bind patches it; a label that is already bound is
// patched at once. The depth saved is the one after the jump has popped its operands, with which
// the code at the label begins.
void Assembler::emitOffset(int instruction, int width, Label& label) {
    Label::Use use{instruction, pc(), width};
    for (int i = 0; i < width; i++) code_.u1(0);
    label.stackDepth_ = stackDepth_;
    if (label.target_ >= 0) {
        patch(use, label.target_);
    } else {
        label.uses_.push_back(use);
    }
}

void Assembler::emitJump(Op op, int stackChange, int width, Label& label) {
    if (!isReachable_) return;
    int instruction = pc();
    emit(op, stackChange);
    emitOffset(instruction, width, label);
}

void Assembler::jump(Label& label) {
    emitJump(useLongJumps_ ? Op::goto_w : Op::goto_, 0, useLongJumps_ ? 4 : 2, label);
    isReachable_ = false;
}

void Assembler::branch(Op condition, Label& label) {
    int stackChange = condition >= Op::if_icmpeq && condition < Op::ifnull ? -2 : -1;
    if (!useLongJumps_) return emitJump(condition, stackChange, 2, label);
    // A conditional jump has only a 16-bit offset, so the opposite condition skips a long jump:
    // ifeq at 10 becomes ifne to 18, with goto_w at 13 to 17.
    Label skip;
    emitJump(opposite(condition), stackChange, 2, skip);
    jump(label);
    bind(skip);
}

// The return address is on the stack only in the subroutine.
void Assembler::callSubroutine(Label& label) {
    if (!isReachable_) return;
    // The label's depth is saved while the return address is counted, so the subroutine starts one
    // word deeper than the code after the call.
    emitJump(useLongJumps_ ? Op::jsr_w : Op::jsr, 1, useLongJumps_ ? 4 : 2, label);
    changeStack(-1);
}

// A table is faster than a search, so it is used as long as it is not much larger.
void Assembler::emitSwitch(const std::map<int32_t, Label*>& cases, Label& otherwise) {
    if (!isReachable_) return;
    constexpr int64_t kMaxTableEntriesPerCase = 4;
    int64_t low = cases.empty() ? 0 : cases.begin()->first, high = cases.empty() ? 0 : cases.rbegin()->first;
    // Cases 1 and 8 make a table, as 7 < 8, but 1 and 9 make a search. Without cases it is a
    // search with no pairs. The 64-bit bounds keep the difference and the loop below from
    // overflowing.
    bool useTable = high - low < kMaxTableEntriesPerCase * std::ssize(cases);

    int instruction = pc();
    emit(useTable ? Op::tableswitch : Op::lookupswitch, -1);
    while (pc() % 4 != 0) code_.u1(0);
    emitOffset(instruction, 4, otherwise);
    if (useTable) {
        code_.u4(static_cast<uint32_t>(low)).u4(static_cast<uint32_t>(high));
        for (int64_t value = low; value <= high; value++) {
            auto found = cases.find(static_cast<int32_t>(value));
            emitOffset(instruction, 4, found == cases.end() ? otherwise : *found->second);
        }
    } else {
        code_.u4(cases.size());
        // The machine requires the pairs in ascending order, which the map gives.
        for (const auto& [value, label] : cases) {
            code_.u4(value);
            emitOffset(instruction, 4, *label);
        }
    }
    isReachable_ = false;
}

// If nothing has jumped here yet, reachability stays as it was, so a place reached only by later
// backward jumps needs beginEntryPoint too.
void Assembler::bind(Label& label) {
    assert(label.target_ < 0 && "a label is bound once");
    label.target_ = pc();
    for (const Label::Use& use : label.uses_) patch(use, label.target_);
    if (label.stackDepth_ >= 0) beginEntryPoint(label.stackDepth_);
}

void Assembler::beginEntryPoint(int stackDepth) {
    assert(stackDepth >= 0);
    isReachable_ = true;
    changeStack(stackDepth - stackDepth_);
}

}  // namespace javac
