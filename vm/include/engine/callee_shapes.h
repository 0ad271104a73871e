// What a call may do in place of running its method. A method that only returns, answers a constant or one of its
// arguments, or reads or writes one field of its receiver or one static, needs no frame: the call site selects the
// method and checks the receiver as for any call, reads the method's shape word, and does the method's work itself.
//
// The shape is decided from the method's code, once when the code is read and again when one of its instructions is
// quickened, which is when a field access learns where its field lies. The word packs the shape in its low byte and an
// operand above it:
//
//      bits 0-7    the CalleeShape
//      bits 8-31   the operand, signed, whose meaning the shape gives
//
// A shaped method posts no entry or exit event, so its call is made in full while a tool listens, and the interpreter
// of -Xdebug never reads the word. Nor is it read of a method that a compiler library has taken over. A class loaded
// later may override the method: the word is read from the method that the receiver selects, and that one has its own
// shape.
#pragma once

#include <cstdint>

#include "classes/class_model.h"

enum class CalleeShape : uint8_t {
    Call,               // none: the method is called
    Empty,              // returns, and does nothing else
    Word,               // answers the operand
    HighWord,           // answers the word whose high 24 bits are the operand and whose low byte is 0
    TwoWords,           // answers the operand as a long
    HighTwoWords,       // answers a high word made as for HighWord over a low word of 0
    PoolWord,           // answers the entry of its class's constant pool at the operand
    PoolTwoWords,       // answers that entry and the next, the low word first
    Argument,           // answers the argument word the operand's bytes above the last argument word
    TwoWordArgument,    // answers the two words there and below
    GetField,           // answers the word of the receiver's data at the operand, a byte offset
    GetTwoWordField,    // likewise two words
    PutField,           // stores the last argument word into the receiver's data at the operand
    PutReferenceField,  // likewise a reference, marking the receiver's card
    PutTwoWordField,    // likewise the last two argument words
    GetStatic,          // answers the static that the entry of its class's constant pool at the operand names
    GetTwoWordStatic,   // likewise two words
    PutStatic,          // stores the last argument word into that static
    PutTwoWordStatic,   // likewise the last two argument words
    Count,
};

constexpr int kShapeOperandShift = 8;

constexpr uint32_t shapeWord(CalleeShape shape, int32_t operand) {
    return static_cast<uint32_t>(operand) << kShapeOperandShift | static_cast<uint8_t>(shape);
}

constexpr CalleeShape shapeOf(uint32_t word) { return static_cast<CalleeShape>(word & 0xFF); }

constexpr int32_t shapeOperand(uint32_t word) { return static_cast<int32_t>(word) >> kShapeOperandShift; }

// Whether an operand survives the packing.
constexpr bool fitsShapeOperand(int64_t operand) {
    return operand >= -(int64_t{1} << 23) && operand < (int64_t{1} << 23);
}

// No shaped method's code is longer: aload_0, lload_1, putfield2_quick, return.
constexpr uint16_t kLongestShapedCode = 6;

// Decides the method's shape from its code as it stands, and keeps it in the method's word.
void xeDecideShape(MethodBlock* method);
