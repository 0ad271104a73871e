// The effect of one instruction on the types.

#include "transfer.h"

#include <algorithm>

#include "instance.h"
#include "stack_effects.h"

namespace verifier {
namespace {

using enum Opcode;

struct TypeLetter {
    char letter;
    Tag tag;
    const char* name;
    const char* plural;
};

constexpr TypeLetter kTypeLetters[] = {
    {'I', Tag::Int, "integer", "ints"},      {'L', Tag::Long, "long", "longs"},  {'F', Tag::Float, "float", "floats"},
    {'D', Tag::Double, "double", "doubles"}, {'B', Tag::Byte, nullptr, "bytes"}, {'C', Tag::Char, nullptr, "chars"},
    {'S', Tag::Short, nullptr, "shorts"},
};

const TypeLetter& meaningOf(char letter) { return *std::ranges::find(kTypeLetters, letter, &TypeLetter::letter); }

char clVerifierTypeLetter(VerifierType type) {
    return type.isReference() ? 'A' : std::ranges::find(kTypeLetters, type.tag(), &TypeLetter::tag)->letter;
}

bool isDigit(char letter) { return letter >= '1' && letter <= '4'; }

class Transfer {
public:
    Transfer(VerifierContext& context, const MethodCode& code, const VerifierInstruction& instruction,
             VerifierType returnType)
        : context_(context),
          code_(code),
          instruction_(instruction),
          opcode_(instruction.opcode),
          returnType_(returnType),
          state_(instruction.state),
          value_(opcode_ == aconst_null ? VerifierType::null() : instruction.type) {}

    State execute() {
        if (opcode_ >= getstatic && opcode_ <= putfield) {
            accessField();
        } else if (opcode_ >= invokevirtual && opcode_ <= invokeinterface) {
            invoke();
        } else if (opcode_ == multianewarray) {
            for (size_t dimension = 0; dimension < instruction_.operand; dimension++) popLetter('I');
            push(value_);
        } else {
            executeByTable();
        }
        require(state_.stackSize <= context_.method->maxStack, "Stack size too large");
        return state_;
    }

private:
    void require(bool condition, const char* complaint) {
        if (!condition) context_.clVerifyError("%s", complaint);
    }

    void requireAssignable(VerifierType value, VerifierType target, const char* complaint) {
        require(context_.clVerifierIsAssignable(value, target), complaint);
    }

    // ---- The operand stack ----

    // Counts entries from the top of the stack before the instruction; they must have been popped.
    VerifierType operand(size_t depth) const {
        const StackEntry* entry = instruction_.state.stack;
        while (depth-- > 0) entry = entry->below;
        return entry->type;
    }

    VerifierType popAny() {
        require(state_.stack != nullptr, "Unable to pop operand off an empty stack");
        VerifierType type = std::exchange(state_.stack, state_.stack->below)->type;
        state_.stackSize -= type.words();
        return type;
    }

    void push(VerifierType type) {
        StackEntry& entry = context_.allocate<StackEntry>(1).front();
        entry = {type, state_.stack};
        state_.stack = &entry;
        state_.stackSize += type.words();
    }

    void requireReference(bool isReference) { require(isReference, "Expecting to find object/array on stack"); }

    VerifierType popLetter(char letter) {
        VerifierType type = popAny();
        if (letter == 'A') {
            bool onlyStorable = type.isUninitialized() || type.is(Tag::ReturnAddress);
            requireReference(type.isReference() || (opcode_ == astore && onlyStorable));
        } else if (letter == 'O') {
            require(type.is(Tag::Reference), "Expecting to find object on stack");
        } else if (letter == '!') {
            require(type.isArray() || type.isNull(), "Expecting to find array on stack");
        } else if (type != meaningOf(letter).tag) {
            context_.clVerifyError("Expecting to find %s on stack", meaningOf(letter).name);
        }
        return type;
    }

    void popArray(char element) {
        VerifierType type = popAny();
        if (type.isNull()) return;
        if (element == 'A') {
            require(type.isArray() && type.element().isReference(),
                    "Expecting to find array of objects or arrays on stack");
        } else if (type != VerifierType(meaningOf(element).tag, 1)) {
            context_.clVerifyError("Expecting to find array of %s on stack", meaningOf(element).plural);
        }
    }

    VerifierType& movedWord(char digit) { return moved_[digit - '1']; }

    // Answers how many letters at the end of `letters` the entry accounts for.
    size_t popMovedWords(std::string_view letters) {
        VerifierType type = popAny();
        bool paired = letters.size() > 1 && letters.rbegin()[1] == '+';
        if (!type.isTwoWords()) {
            movedWord(letters.back()) = type;
            return paired ? 2 : 1;
        }
        require(paired, "Attempt to split long or double on the stack");
        movedWord(letters.rbegin()[2]) = type;
        return 3;
    }

    void clVerifierPopStack(std::string_view letters) {
        while (!letters.empty()) {
            size_t taken = 1;
            if (letters.back() == ']') {
                popArray(letters.rbegin()[1]);
                taken = 3;
            } else if (isDigit(letters.back())) {
                taken = popMovedWords(letters);
            } else {
                popLetter(letters.back());
            }
            letters.remove_suffix(taken);
        }
    }

    void clVerifierPushStack(const char* letters) {
        while (char letter = *letters++) {
            if (isDigit(letter)) {
                push(movedWord(letter));
                if (movedWord(letter).isTwoWords()) letters++;
            } else if (letter == 'R') {
                push({Tag::ReturnAddress, 0, instruction_.operand});
            } else {
                push(letter == '?' ? value_ : meaningOf(letter).tag);
            }
        }
    }

    // ---- Locals ----

    void markUsed(size_t local) {
        const uint32_t depth = state_.depth();
        if (state_.usesOf(local) == depth) return;
        std::span<uint16_t> uses = context_.copy(state_.uses, local + 1);
        uses[local] = static_cast<uint16_t>(depth);
        state_.uses = uses;
    }

    void loadPair(Tag expected) {
        const size_t local = instruction_.operand;
        if (local + 1 >= state_.registers.size()) {
            context_.clVerifyError("Accessing value from uninitialized localvariable pair %d/%d", local, local + 1);
        }
        value_ = expected;
        if (state_.registers[local] != value_ || state_.registers[local + 1] != value_.secondHalf()) {
            context_.clVerifyError("Localvariable pair %d/%d contains wrong type", local, local + 1);
        }
        markUsed(local);
        markUsed(local + 1);
    }

    void load(Tag expected) {
        const size_t local = instruction_.operand;
        if (local >= state_.registers.size()) {
            context_.clVerifyError("Accessing value from uninitialized localvariable %d", local);
        }
        value_ = state_.registers[local];
        if (expected == Tag::Reference ? value_.isReference() || value_.isUninitialized() : value_.is(expected)) {
            return markUsed(local);
        }
        if (value_.is(Tag::ReturnAddress)) {
            context_.clVerifyError("Cannot load return address from localvariable %d", local);
        }
        context_.clVerifyError("Localvariable %d contains wrong type", local);
    }

    void store(VerifierType type) {
        const size_t local = instruction_.operand;
        const bool pair = type.isTwoWords();
        if (state_.local(local) != type || (pair && state_.local(local + 1) != type.secondHalf())) {
            std::span<VerifierType> registers = context_.copy(state_.registers, local + type.words());
            registers[local] = type;
            if (pair) registers[local + 1] = type.secondHalf();
            state_.registers = registers;
        }
        markUsed(local);
        if (pair) markUsed(local + 1);
    }

    void replaceEverywhere(VerifierType from, VerifierType to) {
        for (size_t local = 0; local < state_.registers.size(); local++) {
            if (state_.registers[local] == from) markUsed(local);
        }
        state_ = replaceTypes(
            context_, state_, [&](VerifierType type) { return type == from; }, to);
    }

    // ---- Instructions ----

    void executeByTable() {
        const StackEffect& effect = kStackEffects[opcodeByte(opcode_)];
        clVerifierCheckRegisters();
        if (opcode_ >= ireturn && opcode_ <= return_) clVerifierCheckFlags();
        clVerifierPopStack(effect.pops);
        checkPoppedOperands();
        clVerifierUpdateRegisters();
        clVerifierPushStack(effect.pushes);
    }

    // The locals that the instruction reads must hold what it takes.
    void clVerifierCheckRegisters() {
        switch (opcode_) {
            case iload:
            case iinc: return load(Tag::Int);
            case fload: return load(Tag::Float);
            case aload: return load(Tag::Reference);
            case ret: return load(Tag::ReturnAddress);
            case lload: return loadPair(Tag::Long);
            case dload: return loadPair(Tag::Double);
            default: return;
        }
    }

    void clVerifierUpdateRegisters() {
        if (opcode_ >= istore && opcode_ <= astore) return store(operand(0));
        if (opcode_ == jsr) enterSubroutine();
    }

    // A constructor has run on `this` once a call of <init> has initialised it.
    void clVerifierUpdateFlags(bool initializedThis) {
        if (initializedThis) state_.andFlags |= State::kConstructed;
    }

    void clVerifierCheckFlags() {
        bool unconstructed = (state_.orFlags & State::kNeedsConstructor) && !(state_.andFlags & State::kConstructed);
        require(opcode_ != return_ || !unconstructed, "Constructor must call super() or this()");
        require(!(state_.orFlags & State::kMustNotReturn), "Cannot return normally");
    }

    void checkPoppedOperands() {
        if (opcode_ >= ireturn && opcode_ <= return_) {
            return requireAssignable(opcode_ == return_ ? Tag::Void : operand(0), returnType_,
                                     "Wrong return type in method");
        }
        switch (opcode_) {
            case aaload: value_ = operand(1).element(); return;
            case aastore: return checkArrayStore(operand(2).element(), operand(0));
            case athrow:
                return requireAssignable(operand(0), context_.throwableType, "Can only throw Throwable objects");
            case new_: return createObject();
            default: return;
        }
    }

    // Plain classes are left to the instruction's own check, as is a null array.
    void checkArrayStore(VerifierType element, VerifierType value) {
        if (element.isNull() || (!element.isArray() && !value.isArray())) return;
        requireAssignable(value, element, "Incompatible types for storing into array of arrays or objects");
    }

    void enterSubroutine() {
        const uint32_t entry = instruction_.operand;
        for (const SubroutineCall* call = state_.subroutines; call; call = call->caller) {
            require(call->entry != entry, "Recursive call to jsr entry");
        }
        const uint32_t depth = state_.depth();
        if (std::ranges::any_of(state_.uses, [&](uint16_t uses) { return uses > depth; })) {
            std::span<uint16_t> uses = context_.copy(state_.uses);
            for (uint16_t& count : uses) count = std::min<uint16_t>(count, depth);
            state_.uses = uses;
        }
        SubroutineCall& call = context_.allocate<SubroutineCall>(1).front();
        call = {entry, depth, state_.subroutines};
        state_.subroutines = &call;
    }

    // An earlier object of this same instruction could be taken for the new one, so it must not remain usable.
    void createObject() {
        value_ = {Tag::NewObject, 0, static_cast<uint32_t>(&instruction_ - code_.instructions.data())};
        for (const StackEntry* entry = state_.stack; entry; entry = entry->below) {
            require(entry->type != value_, "Uninitialized object on stack at creating point");
        }
        replaceEverywhere(value_, Tag::Bogus);
    }

    // A constructor may set the fields that its own class declares before it calls another.
    VerifierType popFieldHolder(const MemberRecord& field) {
        VerifierType holder = popAny();
        if (holder == Tag::InitThis && opcode_ == putfield && field.classType == context_.currentType
            && clFindField(context_.ee, context_.clazz, field.name, field.signature)) {
            return context_.currentType;
        }
        requireReference(holder.isReference());
        return holder;
    }

    void accessField() {
        const MemberRecord& field = *instruction_.member;
        const bool writes = opcode_ == putfield || opcode_ == putstatic;
        if (writes) popLetter(clVerifierTypeLetter(field.type));
        if (opcode_ == getfield || opcode_ == putfield) {
            VerifierType holder = popFieldHolder(field);
            requireAssignable(holder, field.classType, "Incompatible type for getting or setting field");
            if (instruction_.usesProtectedMember) {
                requireAssignable(holder, context_.currentType, "Bad access to protected data");
            }
        }
        if (writes) {
            requireAssignable(operand(0), field.type, "Bad type in putfield/putstatic");
        } else {
            push(field.type);
        }
    }

    void checkReceiver(VerifierType receiver, const MemberRecord& method) {
        requireAssignable(receiver, method.classType, "Incompatible object argument for method call");
        if (opcode_ == invokespecial) {
            requireAssignable(receiver, context_.currentType, "Incompatible object argument for invokespecial");
        }
        bool clonesArray =
            receiver.isArray() && method.name == jvm.cl.names.clone && method.classType == context_.objectType;
        if (instruction_.usesProtectedMember && !clonesArray) {
            requireAssignable(receiver, context_.currentType, "Bad access to protected data");
        }
    }

    void initialize(VerifierType receiver, VerifierType constructorClass) {
        require(receiver.isUninitialized(), "Expecting to find unitialized object on stack");
        const bool isThis = receiver == Tag::InitThis;
        VerifierType initialized = isThis ? context_.currentType : code_.instructions[receiver.extra()].type;
        require(constructorClass == initialized || (isThis && constructorClass == context_.superType),
                "Call to wrong initialization method");
        require(isThis || !instruction_.usesProtectedMember, "Bad access to protected data");
        replaceEverywhere(receiver, initialized);
        clVerifierUpdateFlags(isThis);
    }

    void invoke() {
        const MemberRecord& method = *instruction_.member;
        auto lastToFirst = [&](auto visit) {
            std::for_each(method.arguments.rbegin(), method.arguments.rend(), visit);
        };
        lastToFirst([&](VerifierType declared) { popLetter(clVerifierTypeLetter(declared)); });
        if (instruction_.callsInitializer) {
            initialize(popAny(), method.classType);
        } else if (opcode_ != invokestatic) {
            checkReceiver(popLetter('A'), method);
        }
        const StackEntry* argument = instruction_.state.stack;
        lastToFirst([&](VerifierType declared) {
            requireAssignable(std::exchange(argument, argument->below)->type, declared,
                              "Incompatible argument to method");
        });
        if (method.type != Tag::Void) push(method.type);
    }

    VerifierContext& context_;
    const MethodCode& code_;
    const VerifierInstruction& instruction_;
    const Opcode opcode_;
    const VerifierType returnType_;
    State state_;
    VerifierType value_;  // what a ? pushes
    VerifierType moved_[4];
};

}  // namespace

State executeInstruction(VerifierContext& context, const MethodCode& code, const VerifierInstruction& instruction,
                         VerifierType returnType) {
    return Transfer(context, code, instruction, returnType).execute();
}

}  // namespace verifier
