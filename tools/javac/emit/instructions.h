// Instructions chosen by the types of their operands.
#pragma once

#include "emit/assembler.h"
#include "emit/constant_pool.h"

namespace javac {

// Picks the instruction for an operation on values of a given type.
class Instructions : public Assembler {
public:
    Instructions(ConstantPool& pool, bool useLongJumps) : Assembler(useLongJumps), pool_(pool) {}

    void pushInt(int32_t value);
    void pushConstant(Position position, const Constant* value);
    // A small whole number as a primitive of any type; zero is also null.
    void pushNumber(Type* type, int value);

    void load(Type* type, int slot);
    void store(Type* type, int slot);
    void loadElement(Type* type);
    void storeElement(Type* type);
    void returnValue(Type* type);

    void pop(Type* type);
    // Copies the top words, and puts the copy beneath as many more.
    void duplicate(int words, int beneath = 0);

    void convert(Type* from, Type* to);
    void negate(Type* type);
    void operate(BinaryOp op, Type* type);

    void readField(ClassSymbol* qualifier, const FieldSymbol* field);
    void writeField(ClassSymbol* qualifier, const FieldSymbol* field);
    void invoke(Op op, ClassSymbol* qualifier, const MethodSymbol* method);
    void emitWithClass(Op op, int stackChange, Type* type) { emit(op, stackChange).u2(poolIndex(type)); }
    void newArray(Type* arrayType, int dimensions);

private:
    // Dead code adds nothing to the pool.
    uint32_t poolIndex(Type* type) { return isReachable() ? pool_.classEntry(type) : 0; }
    void accessLocal(Op general, Op forSlotZero, int stackChange, Type* type, int slot);

    ConstantPool& pool_;
};

}  // namespace javac
