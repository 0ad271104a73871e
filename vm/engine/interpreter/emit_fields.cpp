// Handlers for the quick forms of field access. The short forms carry the field's word index in the instruction; the
// wide and static forms go through the FieldBlock, and only they store references or report to a debugger.
#include "diagnostics/tool_events.h"
#include "emitter.h"
#include "runtime.h"

namespace mmi {
namespace {

constexpr Reg32 field = scratch;

RegExp fieldWord(const Reg32& object, const Reg32& index) { return object + index * kWord + sizeof(Object); }

}  // namespace

// A long or double moves in one access, so that a volatile one cannot tear.
void Emitter::loadField(const RegExp& address, int words) {
    if (words == 1) return mov(pushWord(), dword[address]);
    movq(xmm0, qword[address]);
    pushTwoWords();
    splitWords(cacheA, cacheB, xmm0);
}

// Leaves the value where it is, in the top one or two cached words.
void Emitter::storeField(const RegExp& address, int words) {
    if (words == 1) return mov(dword[address], topWord());
    joinWords(xmm0, cacheA, cacheB);
    movq(qword[address], xmm0);
}

void Emitter::defineAload0() {
    // A null is the getfield's failure and is raised at its position, since a handler may cover the getfield alone.
    auto loadFieldOfLocal0 = [&](const Reg32& value) {
        test(value, value);
        rarely(Condition::Zero, [&] {
            add(pc, lengthOf(Opcode::aload_0));
            jmp(mmiThrowNullPointer);
        });
        movzx(scratch, operandByte(lengthOf(Opcode::aload_0) + 1));
        mov(value, dword[fieldWord(value, scratch)]);
    };
    define(Opcode::hardware, [&] {
        loadLocal(locals, 1);
        loadFieldOfLocal0(topWord());
        dispatchNext();
    });
    // The getfield_quick behind the fused opcode stays intact, for a branch that may lead to it.
    define(Opcode::aload_0, [&] {
        loadLocal(locals, 1);
        static_assert(rowOf(Producer::Local0).lookup == Lookup::Compare);
        for (const FusedForm& form : fusedFormsOf(Producer::Local0)) {
            VM_ASSERT(form.landing == Landing::Rewritten);
            cmp(operandByte(lengthOf(Opcode::aload_0)), opcodeByte(form.next));
            rarely(Condition::Equal, [&] {
                loadFieldOfLocal0(topWord());
                mov(operandByte(0), opcodeByte(Opcode::hardware));
                dispatchAfter(lengthOf(Opcode::hardware));
            });
        }
        dispatchNext();
    });
}

void Emitter::defineShortFieldAccess() {
    for (const int words : {1, 2}) {
        define(words == 1 ? Opcode::getfield_quick : Opcode::getfield2_quick, [&] {
            const Reg32 object = popWord();
            requireNonNull(object);
            movzx(scratch, operandByte(1));
            if (words == 2) return loadDoubleFieldOperand(fieldWord(object, scratch));
            loadField(fieldWord(object, scratch), words);
            dispatchNext();
        });
        define(words == 1 ? Opcode::putfield_quick : Opcode::putfield2_quick, [&] {
            const Reg32 object = words == 1 ? cacheA : spare;
            // Two words in memory go to the SSE register straight from there.
            if (words == 2 && tos == Tos::Zero) {
                mov(object, dword[esp + 2 * kWord]);
                requireNonNull(object);
                movzx(scratch, operandByte(1));
                joinWords(xmm0, dword[esp + kWord], dword[esp]);
                add(esp, 3 * kWord);
                movq(qword[fieldWord(object, scratch)], xmm0);
                return dispatchNext();
            }
            cacheTwoWords();
            if (words == 2) pop(object);
            requireNonNull(object);
            movzx(scratch, operandByte(1));
            storeField(fieldWord(object, scratch), words);
            tos = Tos::Zero;
            dispatchNext();
        });
    }
}

// The object's null is the putfield's failure, and is raised at its position.
void Emitter::storeDoubleField(int length) {
    const Reg32 object = popWord();
    test(object, object);
    rarely(Condition::Zero, [&] {
        add(pc, length);
        jmp(mmiThrowNullPointer);
    });
    movzx(scratch, operandByte(length + 1));
    movq(qword[fieldWord(object, scratch)], xmm0);
    dispatchAfter(length + lengthOf(Opcode::putfield2_quick));
}

// A double field that is the right operand of the next instruction's arithmetic goes straight into it, read whole as
// a plain load reads it, and that instruction's handler is skipped, as for a local (see loadDoubleOperand).
void Emitter::loadDoubleFieldOperand(const RegExp& field) {
    const int length = lengthOf(opcode_);
    const FusionTests tests = lookForNext(Producer::DoubleField, length);
    const Tos entry = tos;
    loadField(field, 2);
    dispatchNext();
    for (const FoundForm& found : tests) {
        VM_ASSERT(found.form->landing == Landing::Operand);
        land(found.jump);
        tos = entry;
        // The left operand lies beneath the object: its low half may still be cached.
        const bool inPlace = tos == Tos::Zero;
        if (inPlace) {
            readFloating(xmm0, esp, Precision::Double);
        } else {
            joinWords(xmm0, dword[esp], cacheA);
            add(esp, kWord);
            tos = Tos::Zero;
        }
        const Opcode operation = found.form->next;
        (this->*arithmeticOn(operation))(xmm0, qword[field]);
        finishDouble(length + lengthOf(operation), inPlace, operation);
    }
}

void Emitter::loadFieldBlock() {
    loadUnsigned16(field);
    loadPoolEntry(field);
}

// Watches exist only under -Xdebug, where the handler's prologue has saved pc. Both reports keep `field` and the cache.
void Emitter::reportFieldAccess(const Argument& holder) {
    if (!debugging_) return;
    cmp(dword[&jvmdiAccessWatchActive], 0);
    rarely(Condition::NotEqual, [&] {
        keepingCache([&] { callOut(mmiFieldAccessHook, {currentEnv, field, holder}); });
        loadFieldBlock();
    });
}

// The value is on top of the operand stack, and the holder, if there is one, below it.
void Emitter::reportFieldModification(int words, bool hasHolder) {
    if (!debugging_) return;
    cmp(dword[&jvmdiModificationWatchActive], 0);
    rarely(Condition::NotEqual, [&] {
        const Argument high = words == 2 ? Argument(dword[stackTop + kWord]) : Argument(0);
        const Argument holder = hasHolder ? Argument(dword[stackTop + words * kWord]) : Argument(0);
        keepingCache([&] { callOut(mmiFieldModificationHook, {currentEnv, field, dword[stackTop], high, holder}); });
        loadFieldBlock();
    });
}

void Emitter::defineWideFieldAccess() {
    auto testFieldFlag = [&](uint16_t flag) { test(byte[field + offsetof(FieldBlock, internalFlags)], flag); };
    auto locate = [&](const Reg32& object) {
        mov(field, FIELD(field, FieldBlock, location));
        return object + field + sizeof(Object);
    };

    define(Opcode::getfield_quick_w, [&] {
        auto load = [&](int words) {
            const RegExp address = locate(popWord());
            loadField(address, words);
            dispatchNext();
        };
        cacheOneWord();
        requireNonNull(cacheA);
        loadFieldBlock();
        reportFieldAccess(cacheA);
        testFieldFlag(FieldBlock::kTwoWords);
        when(Condition::Zero, [&] { load(1); });
        load(2);
    });

    define(Opcode::putfield_quick_w, [&] {
        cacheTwoWords();
        loadFieldBlock();
        testFieldFlag(FieldBlock::kTwoWords);
        when(Condition::Zero, [&] {
            requireNonNull(cacheA);
            reportFieldModification(1, true);
            testFieldFlag(FieldBlock::kReference);
            storeField(locate(cacheA), 1);
            when(Condition::NotZero, [&] { markCard(cacheA); });
            tos = Tos::Zero;
            dispatchNext();
        });
        mov(spare, dword[esp]);
        requireNonNull(spare);
        reportFieldModification(2, true);
        pop(spare);
        storeField(locate(spare), 2);
        tos = Tos::Zero;
        dispatchNext();
    });
}

// Replaces `field` by the address of the static's value. That of a shared class lies in the thread's own context.
void Emitter::locateStatic() {
    mov(spare, FIELD(field, FieldBlock, sharedIndex));
    mov(field, FIELD(field, FieldBlock, location));
    test(spare, spare);
    rarely(Condition::NotZero, [&] {
        push(field);
        loadExecEnv(field);
        mov(field, FIELD(field, ExecEnv, classTables.statics));
        mov(spare, dword[field + spare * kWord]);
        pop(field);
        add(field, spare);
    });
}

// No card is marked: a concurrent collection scans the statics again in its final phase.
void Emitter::defineStaticFieldAccess() {
    auto initializedHere = [&](Opcode firstRun) {
        unlessInitializedHere(field, offsetof(FieldBlock, sharedIndex), firstRun);
    };
    for (const int words : {1, 2}) {
        define(words == 1 ? Opcode::getstatic_quick : Opcode::getstatic2_quick, [&] {
            loadFieldBlock();
            initializedHere(Opcode::getstatic);
            reportFieldAccess(0);
            locateStatic();
            loadField(field, words);
            dispatchNext();
        });
        define(words == 1 ? Opcode::putstatic_quick : Opcode::putstatic2_quick, [&] {
            if (sharesClasses()) {
                loadFieldBlock();
                initializedHere(Opcode::putstatic);
            }
            words == 1 ? cacheOneWord() : cacheTwoWords();
            loadFieldBlock();
            reportFieldModification(words, false);
            locateStatic();
            storeField(field, words);
            tos = Tos::Zero;
            dispatchNext();
        });
    }
}

}  // namespace mmi
