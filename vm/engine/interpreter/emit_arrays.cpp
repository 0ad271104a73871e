// Handlers for array elements and for creating arrays.
#include "emitter.h"
#include "instance.h"
#include "runtime.h"

namespace mmi {
namespace {

struct ElementForm {
    Opcode load;
    Opcode store;
    int size;
    bool isSigned = false;           // matters below a word
    Opcode indexLoad = Opcode::nop;  // the iload before the load, where a loop has it rewritten so
};

constexpr ElementForm kElementForms[] = {
    {Opcode::iaload, Opcode::iastore, 4, false, Opcode::iload_iaload_quick},
    {Opcode::aaload, Opcode::aastore, 4, false, Opcode::iload_aaload_quick},
    {Opcode::caload, Opcode::castore, 2},
    {Opcode::baload, Opcode::bastore, 1, true},
    {Opcode::daload, Opcode::dastore, 8, false, Opcode::iload_daload_quick},
    {Opcode::laload, Opcode::lastore, 8},
    {Opcode::saload, Opcode::sastore, 2, true},
    {Opcode::faload, Opcode::fastore, 4},
};

// Elements are always addressed from the reference, which must stay in its register to keep the array in place.
RegExp element(const Reg32& array, const Reg32& index, int size) { return array + index * size + sizeof(Object); }

}  // namespace

// Compared without sign, a negative index is too large as well.
void Emitter::checkElement(const Reg32& array, const Reg32& index) {
    requireNonNull(array);
    cmp(index, FIELD(array, Object, length));
    if (index == cacheA) return jumpIf(Condition::AboveOrEqual, mmiThrowArrayIndex);
    rarely(Condition::AboveOrEqual, [&] {
        mov(cacheA, index);
        jmp(mmiThrowArrayIndex);
    });
}

void Emitter::defineArrayLoads() {
    for (const ElementForm& form : kElementForms) {
        auto load = [&] {
            if (form.load == Opcode::daload) return loadCachedDoubleElement();
            cacheTwoWords();
            checkElement(cacheA, cacheB);
            const RegExp address = element(cacheA, cacheB, form.size);
            const Address value(8 * form.size, false, address);
            if (form.size == 2 * kWord) {
                mov(scratch, dword[address]);
                mov(cacheA, dword[address + kWord]);
                mov(cacheB, scratch);
                return dispatchNext();
            }
            if (form.size == kWord) {
                mov(cacheA, value);
            } else {
                form.isSigned ? movsx(cacheA, value) : movzx(cacheA, value);
            }
            tos = Tos::One;
            dispatchNext();
        };
        define(form.load, load);
        // The index goes straight into its cache register, and the element load goes on with pc at it, where its
        // failures are raised.
        if (form.indexLoad == Opcode::nop) continue;
        define(form.indexLoad, [&] {
            cacheOneWord();
            movzx(scratch, operandByte(1));
            mov(cacheB, dword[indexedLocal(scratch)]);
            tos = Tos::Two;
            add(pc, lengthOf(Opcode::iload));
            opcode_ = form.load;
            load();
        });
        if (form.load != Opcode::daload) continue;
        define(Opcode::aload_iload_daload_quick, [&] {
            constexpr int kIndexLoad = lengthOf(Opcode::aload);
            spill();
            movzx(scratch, operandByte(1));
            mov(cacheA, dword[indexedLocal(scratch)]);
            movzx(scratch, operandByte(kIndexLoad + 1));
            mov(cacheB, dword[indexedLocal(scratch)]);
            tos = Tos::Two;
            add(pc, kIndexLoad + lengthOf(Opcode::iload));
            opcode_ = form.load;
            load();
        });
    }
    define(Opcode::arraylength, [&] {
        const Reg32 array = topWord();
        requireNonNull(array);
        mov(array, FIELD(array, Object, length));
        dispatchNext();
    });
}

void Emitter::loadCachedDoubleElement() {
    cacheTwoWords();
    checkElement(cacheA, cacheB);
    loadDoubleElement(element(cacheA, cacheB, 2 * kWord));
}

// An element that is the right operand of the next instruction's arithmetic goes straight into it, as a double field
// does (see loadDoubleFieldOperand), and one that the next instruction stores is copied into its local. The array stays
// in its register until the element has been read.
void Emitter::loadDoubleElement(const RegExp& element) {
    const int length = lengthOf(opcode_);
    const FusionTests tests = lookForNext(Producer::DoubleElement, length);
    mov(scratch, dword[element]);
    mov(cacheA, dword[element + kWord]);
    mov(cacheB, scratch);
    dispatchNext();
    for (const FoundForm& found : tests) {
        land(found.jump);
        tos = Tos::Zero;  // the array and the index are used up
        if (found.form->landing == Landing::IntoLocal) {
            movsd(xmm0, qword[element]);
            storeDoubleOfNext(length, found.form->next == Opcode::dstore);
            continue;
        }
        VM_ASSERT(found.form->landing == Landing::Operand);
        operateOnDouble(found.form->next, qword[element]);
    }
}

// With the result of the instruction before in xmm0, nothing cached and pc at the dastore, whose array's null and
// wrong index are raised there. Shared by all the places that end a double operation, as the checks take much code.
void Emitter::emitResultIntoElement() {
    bind(resultIntoElement_);
    tos = Tos::Zero;
    cacheTwoWords();
    const Reg32 array = cacheA, index = cacheB;
    checkElement(array, index);
    movsd(qword[element(array, index, 2 * kWord)], xmm0);
    tos = Tos::Zero;
    dispatchAfter(lengthOf(Opcode::dastore));
}

// The operands stay on the stack throughout, where the collector sees them.
void Emitter::checkStoredReference(const Reg32& array, const Reg32& value) {
    mov(spare, FIELD(array, Object, length));
    mov(spare, dword[element(array, spare, kWord)]);
    cmp(spare, dword[&jvm.cl.classes.object]);
    const ForwardJump takesAnything = jumpAheadIf(Condition::Equal);
    test(value, value);
    when(Condition::NotZero, [&] {
        push(array);
        mov(scratch, spare);
        unlessKnownInstance(value, scratch, [&] {
            keepingCache([&] {
                callSlot(jvm.cl.clIsInstanceOf, {currentEnv, value, scratch});
                test(al, al);
                jumpIf(Condition::Zero, mmiThrowArrayStore);
            });
        });
        pop(array);
    });
    land(takesAnything);
}

void Emitter::defineArrayStores() {
    const Reg32 array = scratch;
    for (const ElementForm& form : kElementForms) {
        define(form.store, [&] {
            const bool twoWords = form.size == 2 * kWord;
            const Reg32 index = twoWords ? spare : cacheA;
            const RegExp address = element(array, index, form.size);
            cacheTwoWords();
            if (twoWords) pop(index);
            pop(array);
            checkElement(array, index);
            if (form.store == Opcode::aastore) checkStoredReference(array, cacheB);
            mov(ptr[address], cacheB.changeBit(8 * std::min(form.size, kWord)));
            if (twoWords) mov(dword[address + kWord], cacheA);
            if (form.store == Opcode::aastore) markCard(array);
            tos = Tos::Zero;
            dispatchNext();
        });
    }
}

// Replaces the length on top of the stack by a new array, the one cached word.
void Emitter::allocateArray(NewArrayOf elements) {
    const bool ofReferences = elements == NewArrayOf::References;
    constexpr ArrayType kReferences = ArrayType::Reference;
    const Reg32 length = cacheA;
    const Reg32 size = cacheB;
    cacheOneWord();
    test(length, length);
    jumpIf(Condition::Negative, mmiThrowNegativeArraySize);
    savePc();
    Target slow;
    unlessPlainAllocator(&jvm.st.stAllocArray, reinterpret_cast<const void*>(stPlainArrayAllocator), slow);
    cmp(length, kMaxArrayLength);
    jumpIf(Condition::Above, slow);
    constexpr uint32_t kRounding = sizeof(ObjectHeader) + kObjectAlignment - 1;
    if (ofReferences) {
        const int elementSize = static_cast<int>(elementSizeOf(kReferences));
        lea(size, ptr[length * elementSize + arrayStorageSize(kReferences, 0) + kRounding]);
    } else {
        movzx(scratch, operandByte(1));
        and_(scratch, 3);
        mov(size, length);
        shl(size, cl);
        add(size, kRounding);
    }
    and_(size, ~(kObjectAlignment - 1));
    carveFromCache(slow, ofReferences ? std::optional(typeFlagsFor(kReferences)) : std::nullopt);
    const Code made = here();
    outOfLine([&] {
        bind(slow);
        if (ofReferences) {
            callSlot(jvm.st.stAllocArray, {currentEnv, static_cast<int>(kReferences), length});
        } else {
            movzx(scratch, operandByte(1));
            callSlot(jvm.st.stAllocArray, {currentEnv, scratch, length});
        }
        test(eax, eax);
        jumpIf(Condition::Zero, mmiThrowOutOfMemory);
        jmp(made);
    });
    mov(length, eax);
}

// A `dup` after the allocation may be the start of an initialiser, which C++ carries out at one go. A debugger is to
// see every instruction.
void Emitter::runInitializerIfNext(int length) {
    static_assert(rowOf(Producer::NewArray).lookup == Lookup::Compare);
    for (const FusedForm& form : fusedFormsOf(Producer::NewArray)) {
        VM_ASSERT(form.landing == Landing::Initializer);
        cmp(operandByte(length), opcodeByte(form.next));
        rarely(Condition::Equal, [&] {
            add(pc, length);
            spill();
            callOut(mmiFastInitArray, {pc, cacheA, FRAME(constantPool), currentEnv});
            add(pc, eax);
            raiseIfPending();
            dispatchAfter(0);
        });
    }
}

void Emitter::defineArrayCreation() {
    define(Opcode::newarray, [&] {
        allocateArray(NewArrayOf::Operand);
        runInitializerIfNext(lengthOf(opcode_));
        dispatchNext();
    });
    define(Opcode::anewarray_quick, [&] {
        allocateArray(NewArrayOf::References);
        loadUnsigned16(scratch);
        loadPoolEntry(scratch);
        mov(spare, FIELD(cacheA, Object, length));
        mov(dword[element(cacheA, spare, kWord)], scratch);
        mov(scratch, cacheA);
        markCard(scratch);
        runInitializerIfNext(lengthOf(opcode_));
        spill();
        dispatchNext();
    });
    defineCold(Opcode::multianewarray_quick, [&] {
        savePc();
        callOut(mmiMultiANewArray, {currentEnv, pc, stackTop});
        raiseIfPending();
        // The array has replaced the deepest of the counts.
        movzx(scratch, operandByte(3));
        lea(esp, ptr[esp + scratch * kWord - kWord]);
        dispatchNext();
    });
}

}  // namespace mmi
