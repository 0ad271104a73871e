// The shapes that methods are given from their code, worked out by hand: what the call site then does must be what the
// method would have done, and a method whose work the call site cannot do for it keeps its call.
#include <gtest/gtest.h>

#include <vector>

#include "classes/constant_pool.h"
#include "engine/callee_shapes.h"
#include "engine/opcodes.h"

namespace {

using enum Opcode;
using enum CalleeShape;

constexpr uint8_t op(Opcode opcode) { return opcodeByte(opcode); }

// The constant pool of the methods' class.
constexpr uint16_t kInt = 1, kLong = 2, kDouble = 4, kString = 6, kReferenceField = 7, kStatic = 8, kWideStatic = 9,
                   kUnresolvedString = 10, kPoolSize = 11;

// One row of the table: the parts of a method that the test copies into a MethodBlock, and the
// shape word that must come out. The rows that expect Call matter as much as the others, since
// many of them differ from an accepted row in one detail only.
struct Case {
    const char* method;
    // Decides more than whether local 0 is a receiver. The code aload_0, getfield_quick, ireturn
    // gives GetField for a plain instance method, but Call when the method is static or
    // synchronized.
    uint16_t access;
    // Has to agree in width with the value that the code leaves: iconst_0 before lreturn, or
    // getfield2_quick before ireturn, gives Call.
    ReturnKind result;
    // Counts words and includes the receiver, so setX(double) has 1 + 2 = 3 and a static method
    // without parameters has 0. Argument offsets derive from it: self(int) returns local 0 of 2
    // words, which lies one word below the last, hence 4 bytes; middle returns the long at local 1
    // of 4 words, two words below the last, hence 8.
    uint16_t argumentWords;
    std::vector<uint8_t> code;
    // The kind together with one operand. A small constant is its own operand: sipush 0x8A 0xD0 is
    // 0x8AD0, or 35536 - 65536 = -30000. The high kinds carry the value's high word without its
    // low 8 bits: 1.0f is 0x3F800000 and becomes 0x3F8000. Quick field operands turn from words
    // into bytes, so 3 becomes 12. Pool and static kinds carry the constant pool index.
    uint32_t shape;
};

// The accepted rows come first and the refused ones after them, apart from the unresolved string,
// which stands beside the resolved one that it contrasts with. A refused row expects Call with
// operand 0.
const Case kCases[] = {
    {"static void idle()", kAccStatic, ReturnKind::Void, 0, {op(return_)}, shapeWord(Empty, 0)},
    {"int five()", 0, ReturnKind::Word, 1, {op(iconst_5), op(ireturn)}, shapeWord(Word, 5)},
    {"short low()", 0, ReturnKind::Word, 1, {op(sipush), 0x8A, 0xD0, op(ireturn)}, shapeWord(Word, -30000)},
    {"float one()", 0, ReturnKind::Float, 1, {op(fconst_1), op(freturn)}, shapeWord(HighWord, 0x3F8000)},
    {"long unit()", 0, ReturnKind::Long, 1, {op(lconst_1), op(lreturn)}, shapeWord(TwoWords, 1)},
    {"double whole()", 0, ReturnKind::Double, 1, {op(dconst_1), op(dreturn)}, shapeWord(HighTwoWords, 0x3FF000)},
    {"int pooled()", 0, ReturnKind::Word, 1, {op(ldc_quick), kInt, op(ireturn)}, shapeWord(PoolWord, kInt)},
    {"long wide()", 0, ReturnKind::Long, 1, {op(ldc2_w_quick), 0, kLong, op(lreturn)},
     shapeWord(PoolTwoWords, kLong)},
    {"double half()", 0, ReturnKind::Double, 1, {op(ldc2_w_quick), 0, kDouble, op(dreturn)},
     shapeWord(HighTwoWords, -0x402000)},
    {"String text()", 0, ReturnKind::Word, 1, {op(ldc_w_quick), 0, kString, op(areturn)},
     shapeWord(PoolWord, kString)},
    {"a string not resolved yet", 0, ReturnKind::Word, 1, {op(ldc_quick), kUnresolvedString, op(areturn)},
     shapeWord(Call, 0)},
    {"int count()", 0, ReturnKind::Word, 1, {op(aload_0), op(getfield_quick), 3, 0, op(ireturn)},
     shapeWord(GetField, 12)},
    {"int count(), fused", 0, ReturnKind::Word, 1, {op(hardware), op(getfield_quick), 3, 0, op(ireturn)},
     shapeWord(GetField, 12)},
    {"double x()", 0, ReturnKind::Double, 1, {op(aload_0), op(getfield2_quick), 2, 0, op(dreturn)},
     shapeWord(GetTwoWordField, 8)},
    {"void setNext(Node next)", 0, ReturnKind::Void, 2,
     {op(aload_0), op(aload_1), op(putfield_quick_w), 0, kReferenceField, op(return_)},
     shapeWord(PutReferenceField, 20)},
    {"void setX(double x)", 0, ReturnKind::Void, 3, {op(aload_0), op(dload_1), op(putfield2_quick), 2, 0, op(return_)},
     shapeWord(PutTwoWordField, 8)},
    {"static int total()", kAccStatic, ReturnKind::Word, 0, {op(getstatic_quick), 0, kStatic, op(ireturn)},
     shapeWord(GetStatic, kStatic)},
    {"int total(), of an object", 0, ReturnKind::Word, 1, {op(getstatic_quick), 0, kStatic, op(ireturn)},
     shapeWord(GetStatic, kStatic)},
    {"static void setScale(double scale)", kAccStatic, ReturnKind::Void, 2,
     {op(dload_0), op(putstatic2_quick), 0, kWideStatic, op(return_)}, shapeWord(PutTwoWordStatic, kWideStatic)},
    {"static long middle(int a, long b, int c)", kAccStatic, ReturnKind::Long, 4, {op(lload_1), op(lreturn)},
     shapeWord(TwoWordArgument, 8)},
    {"Object self(int unused)", 0, ReturnKind::Word, 2, {op(aload_0), op(areturn)}, shapeWord(Argument, 4)},

    // A field of an argument that may be null must fail in the method's own frame.
    {"static int countOf(Holder holder)", kAccStatic, ReturnKind::Word, 1,
     {op(aload_0), op(getfield_quick), 3, 0, op(ireturn)}, shapeWord(Call, 0)},
    {"void set(int a, int b) { field = a; }", 0, ReturnKind::Void, 3,
     {op(aload_0), op(iload_1), op(putfield_quick), 3, 0, op(return_)}, shapeWord(Call, 0)},
    {"a field of two words returned as one", 0, ReturnKind::Word, 1,
     {op(aload_0), op(getfield2_quick), 2, 0, op(ireturn)}, shapeWord(Call, 0)},
    {"a constant of the wrong width", 0, ReturnKind::Long, 1, {op(iconst_0), op(lreturn)}, shapeWord(Call, 0)},
    {"an argument that the method does not have", kAccStatic, ReturnKind::Word, 1, {op(iload_1), op(ireturn)},
     shapeWord(Call, 0)},
    {"a field access not quickened yet", 0, ReturnKind::Word, 1, {op(aload_0), op(getfield), 0, 5, op(ireturn)},
     shapeWord(Call, 0)},
    {"a static beyond the constant pool", kAccStatic, ReturnKind::Word, 0,
     {op(getstatic_quick), 0x7F, 0xFF, op(ireturn)}, shapeWord(Call, 0)},
    {"an operand beyond the code", 0, ReturnKind::Word, 1, {op(sipush), 1}, shapeWord(Call, 0)},
    {"synchronized int count()", kAccSynchronized, ReturnKind::Word, 1,
     {op(aload_0), op(getfield_quick), 3, 0, op(ireturn)}, shapeWord(Call, 0)},
    {"int twice(int a)", 0, ReturnKind::Word, 2, {op(iload_1), op(iload_1), op(iadd), op(ireturn)},
     shapeWord(Call, 0)},
};

TEST(CalleeShapes, AreThoseWorkedOutForEachMethod) {
    // Only the pool and its count are filled in. The count bounds the indices: the row that names
    // static 0x7FFF must be refused because the pool has 11 entries.
    ClassBlock clazz{};
    std::vector<uint8_t> storage(ConstantPool::allocationSize(kPoolSize));
    ConstantPool* pool = ConstantPool::create(storage.data(), &clazz, kPoolSize);
    clazz.constantPool = pool;
    clazz.constantPoolCount = kPoolSize;
    FieldBlock next{}, total{}, scale{};
    // The wide put names this field by its pool index, yet its expected operand is 20: the
    // location is read from the field block and is already in bytes, unlike the operand of
    // putfield_quick.
    next.location = 20;
    // The flags choose the kind where the opcode does not tell: this one leads to
    // PutReferenceField.
    next.internalFlags = FieldBlock::kReference;
    total.access = scale.access = kAccStatic;
    scale.internalFlags = FieldBlock::kTwoWords;

    pool->setResolved(kInt, ConstantTag::Integer, {0x12345678});
    // A long or double fills two entries, low word first, which is why kDouble is 4 and not 3.
    // This long does not fit an operand, so its shape names the entry instead.
    pool->setResolved(kLong, ConstantTag::Long, {0x23456789});
    pool->setResolved(kLong + 1, ConstantTag::None, {1});
    pool->setResolved(kDouble, ConstantTag::Double, {0});
    // The high word of -0.5. With a low word of 0 and nothing in the high word's last 8 bits, the
    // constant fits the operand: 0xBFE00000 shifted right by 8 with its sign is -0x402000.
    pool->setResolved(kDouble + 1, ConstantTag::None, {0xBFE00000});
    pool->setResolved(kString, ConstantTag::String, {0x1000});
    pool->setResolved(kReferenceField, ConstantTag::Fieldref, {.field = &next});
    pool->setResolved(kStatic, ConstantTag::Fieldref, {.field = &total});
    pool->setResolved(kWideStatic, ConstantTag::Fieldref, {.field = &scale});
    // Read by the same kind of code as kString, but with no value yet to push, so the method keeps
    // its call.
    pool->setUnresolved(kUnresolvedString, ConstantTag::String, ConstantPoolEntry::symbol(1));

    for (const Case& test : kCases) {
        std::vector<uint8_t> code = test.code;
        MethodBlock method{};
        method.clazz = &clazz;
        method.access = test.access;
        method.returnKind = test.result;
        method.argsSize = test.argumentWords;
        method.code = code.data();
        // The length is what exposes the row whose sipush has one operand byte of its two.
        method.codeLength = static_cast<uint16_t>(code.size());
        xeDecideShape(&method);
        EXPECT_EQ(method.shape, test.shape) << test.method;
    }
}

}  // namespace
