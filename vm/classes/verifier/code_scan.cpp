// The checks that need no types on the stack: where instructions begin, and what their operands name.

#include "instance.h"
#include "method_code.h"

namespace verifier {
namespace {

using enum Opcode;

// Cannot be mistaken for an instruction's index, since those start at 0.
constexpr int32_t kInsideInstruction = -1;
constexpr int32_t kIllegalLength = -1;
// Also keeps the length within 32 bits: 65535 pairs of 8 bytes are 524280 bytes.
constexpr int64_t kMostSwitchCases = 65535;

// The families of loads and of stores both run int, long, float, double, reference.
constexpr int kTypeCount = 5;
constexpr int kShortFormsPerType = 4;

bool isIn(Opcode opcode, Opcode first, Opcode last) { return opcode >= first && opcode <= last; }
bool namesLocal(Opcode opcode) { return isIn(opcode, iload, aload) || isIn(opcode, istore, astore) || opcode == ret; }
bool namesLocalPair(Opcode opcode) {
    return opcode == lload || opcode == dload || opcode == lstore || opcode == dstore;
}

// Codes 4 (boolean) and 8 (byte) both give an array of Byte. A code below 4 wraps to a huge
// position, so the one comparison rejects it along with codes above 11.
VerifierType primitiveArrayType(uint8_t typeCode) {
    constexpr uint8_t kFirstTypeCode = 4;
    constexpr Tag kElements[] = {Tag::Byte, Tag::Char,  Tag::Float, Tag::Double,
                                 Tag::Byte, Tag::Short, Tag::Int,   Tag::Long};
    size_t position = typeCode - kFirstTypeCode;
    return position < std::size(kElements) ? VerifierType(kElements[position], 1) : Tag::Bogus;
}

// Turns bytecode into an array of instructions whose branch targets are indices into that array
// instead of byte offsets. Operands are checked only after the whole method has been mapped,
// because a forward branch needs the index of an instruction further on.
class CodeScanner {
public:
    explicit CodeScanner(VerifierContext& context)
        : context_(context), method_(*context.method), code_(method_.code, method_.codeLength) {}

    MethodCode scan() {
        mapInstructions();
        // Needs the finished map and array: checkBranch looks up targets in both directions and
        // writes to the target instruction.
        for (VerifierInstruction& instruction : instructions_) clVerifyOperands(instruction);
        return {instructions_, clVerifierInitHandlers()};
    }

private:
    // ---- Boundaries ----

    static size_t switchOperands(size_t offset) { return alignUp(offset + 1, 4); }

    int32_t wordAt(size_t offset) const { return readOperandS32(&code_[offset]); }

    int32_t switchLength(size_t offset) const {
        // Padding runs to the next multiple of 4, counted from the start of the code: a switch at
        // offset 5 has its operands at 8, and so does one at offset 4.
        const size_t operands = switchOperands(offset);
        const bool table = opcodeAt(offset) == tableswitch;
        const size_t headerSize = table ? 12 : 8;
        // The header must lie within the code before its words are read.
        if (operands + headerSize > code_.size()) return kIllegalLength;
        // For a table this is high minus low, one less than the number of cases, taken in 64 bits
        // so that extreme bounds cannot overflow. For a lookup it is the number of pairs.
        int64_t count = table ? int64_t{wordAt(operands + 8)} - wordAt(operands + 4) : wordAt(operands + 4);
        if (count < 0 || count > kMostSwitchCases) return kIllegalLength;
        // A tableswitch at offset 5 with low 1 and high 3 has count 2: 3 bytes for opcode and
        // padding, 12 of header and 4 * 3 of targets make 27, so the next instruction starts at
        // 32.
        return static_cast<int32_t>(operands - offset + headerSize + (table ? 4 * (count + 1) : 8 * count));
    }

    int32_t clVerifierInstructionLength(size_t offset) const {
        switch (Opcode opcode = opcodeAt(offset)) {
            case tableswitch:
            case lookupswitch: return switchLength(offset);
            case wide:
                // A wide that is the last byte has no opcode after it to read.
                if (offset + 1 == code_.size()) return kIllegalLength;
                // Widened iinc carries a 16-bit index and a 16-bit increment, the others just the
                // index. No other opcode may follow wide.
                return opcodeAt(offset + 1) == iinc ? 6 : namesLocal(opcodeAt(offset + 1)) ? 4 : kIllegalLength;
            default: return lengthOf(opcode);
        }
    }

    Opcode opcodeAt(size_t offset) const { return static_cast<Opcode>(code_[offset]); }

    void mapInstructions() {
        // One entry for each byte of code: the index of the instruction that starts there, or
        // kInsideInstruction.
        indexAt_ = context_.allocate<int32_t>(code_.size());
        int32_t count = 0;
        for (size_t offset = 0; offset < code_.size();) {
            int32_t length = clVerifierInstructionLength(offset);
            // The loop needs at least one byte of progress each time. Here and below, the code
            // relies on clVerifyError not returning.
            if (length < 1) context_.clVerifyError("Illegal instruction found at offset %d", offset);
            if (offset + length > code_.size()) {
                context_.clVerifyError("Code stops in the middle of instruction  starting at offset %d", offset);
            }
            // For a two-byte iload followed by a three-byte ifeq the entries become 0, -1, 1, -1,
            // -1.
            indexAt_[offset++] = count++;
            while (--length > 0) indexAt_[offset++] = kInsideInstruction;
        }
        if (count == 0) context_.clVerifyError("Empty code");

        // The instructions can be allocated only now that they have been counted, hence the second
        // pass over the code.
        instructions_ = context_.allocate<VerifierInstruction>(count);
        for (size_t offset = 0; offset < code_.size(); offset++) {
            if (indexAt_[offset] == kInsideInstruction) continue;
            instructions_[indexAt_[offset]].opcode = opcodeAt(offset);
            instructions_[indexAt_[offset]].offset = static_cast<uint16_t>(offset);
        }
    }

    // Takes 64 bits, so that an instruction's offset plus any 32-bit displacement arrives here
    // without wrapping.
    bool startsInstruction(int64_t offset) const {
        return offset >= 0 && offset < code_.size() && indexAt_[static_cast<size_t>(offset)] != kInsideInstruction;
    }

    // The complaint must end the verification, because the lookup below is valid only for an
    // offset that starts an instruction.
    uint16_t instructionAt(int64_t offset, const char* complaint) const {
        if (!startsInstruction(offset)) context_.clVerifyError("%s", complaint);
        return static_cast<uint16_t>(indexAt_[static_cast<size_t>(offset)]);
    }

    // ---- Operands ----

    uint8_t byteOperand(const VerifierInstruction& instruction, size_t position = 0) const {
        return code_[instruction.offset + 1 + position];
    }

    uint16_t indexOperand(const VerifierInstruction& instruction) const {
        return readOperandU16(&code_[instruction.offset + 1]);
    }

    // Replaces the opcode by its general form, so that whoever reads the instruction later finds
    // the local in operand, however it was encoded.
    void checkLocal(VerifierInstruction& instruction, Opcode generalForm, uint16_t local) {
        instruction.opcode = generalForm;
        instruction.operand = local;
        // A long or double also takes the next local. With maxLocals 4, iload 3 passes, but lload
        // 3 would need local 4 and fails. The sum is an int, so local 65535 does not wrap to 0.
        if (local + (namesLocalPair(generalForm) ? 1 : 0) >= method_.maxLocals) {
            context_.clVerifyError("Illegal local variable number");
        }
    }

    // Returns false and changes nothing if the opcode is outside the family, so the caller can try
    // loads, then stores, then go on.
    bool checkShortForm(VerifierInstruction& instruction, Opcode firstShortForm, Opcode firstGeneralForm) {
        int position = instruction.opcode - firstShortForm;
        if (position < 0 || position >= kTypeCount * kShortFormsPerType) return false;
        // The short forms run type by type, four to each. For fload_1 the position is 9: 9 / 4 = 2
        // leads from iload to fload, and 9 % 4 = 1 is the local.
        checkLocal(instruction, firstGeneralForm + position / kShortFormsPerType, position % kShortFormsPerType);
        return true;
    }

    // The wide forms arrive with goto_ or jsr as generalForm, so operand holds the target's index
    // and the width of the displacement is forgotten.
    void checkBranch(VerifierInstruction& instruction, Opcode generalForm, int32_t displacement) {
        instruction.opcode = generalForm;
        instruction.operand =
            instructionAt(int64_t{instruction.offset} + displacement, "Illegal target of jump or branch");
        if (generalForm == jsr) {
            // Chains all calls of one subroutine: its first instruction points to the latest jsr
            // found, and each jsr to the one before it.
            instruction.previousCaller = std::exchange(instructions_[instruction.operand].lastCaller, &instruction);
        }
    }

    // Reads its operands without bounds checks, because switchLength has already accepted the
    // header and the count, and mapInstructions the whole length.
    void checkSwitch(VerifierInstruction& instruction) {
        const size_t operands = switchOperands(instruction.offset);
        const bool table = instruction.opcode == tableswitch;
        // The 32-bit subtraction cannot overflow, as switchLength has limited the difference to
        // kMostSwitchCases.
        const size_t count = table ? wordAt(operands + 8) - wordAt(operands + 4) + 1 : wordAt(operands + 4);
        const size_t stride = table ? 4 : 8;
        // Compares each key with the one before it, so fewer than two pairs need no test. Equal
        // keys are rejected as well.
        for (size_t pair = 1; !table && pair < count; pair++) {
            size_t key = operands + 8 + pair * stride;
            if (wordAt(key - stride) >= wordAt(key)) context_.clVerifyError("Unsorted lookup switch");
        }

        const int64_t base = instruction.offset;
        std::span<uint16_t> targets = context_.allocate<uint16_t>(count + 1);
        targets[count] = instructionAt(base + wordAt(operands), "Illegal default target in switch");
        for (size_t position = 0; position < count; position++) {
            // The first displacement is 12 bytes in for both kinds: a table has default, low and
            // high before it, a lookup has default, count and the first key.
            int32_t displacement = wordAt(operands + 12 + position * stride);
            // Cases are stored backwards with the default last: three cases give case 2, case 1,
            // case 0, default.
            targets[count - 1 - position] = instructionAt(base + displacement, "Illegal branch in opc_tableswitch");
        }
        instruction.switchTargets = targets;
    }

    // A protected member of a superclass in another package may be used only on objects of the current class.
    template <typename Finder>
    void noteProtectedMember(VerifierInstruction& instruction, Finder findDeclared) {
        const MemberRecord& record = *instruction.member;
        // A class that is no superclass of the current one cannot raise the question, so the flag
        // stays as it was.
        if (!context_.clVerifierIsSuperclass(record.classType)) return;
        for (ClassBlock* level = context_.clVerifierTypeToClass(record.classType); level; level = level->superclass) {
            const auto* member = findDeclared(context_.ee, level, record.name, record.signature);
            if (!member) continue;
            instruction.usesProtectedMember =
                (member->access & kAccProtected)
                && ((member->access & kAccPrivate) || !level->isInSamePackageAs(context_.clazz));
            // The nearest declaration decides; one of the same name and signature further up is
            // hidden by it.
            return;
        }
    }

    void checkField(VerifierInstruction& instruction) {
        instruction.member =
            context_.clVerifierCheckConstant(indexOperand(instruction), {ConstantTag::Fieldref}).member;
        // Static accesses are left out, since they have no object whose type would need the check.
        if (instruction.opcode == getfield || instruction.opcode == putfield)
            noteProtectedMember(instruction, clFindField);
    }

    void checkOrdinaryCall(const VerifierInstruction& instruction) {
        const MemberRecord& record = *instruction.member;
        // Calls of the initializer do not come here, so this turns away the remaining special
        // names, such as <clinit>.
        if (record.name[0] == '<') context_.clVerifyError("Illegal call to internal method");
        // Apart from initializers, invokespecial may name only the current class or one of its
        // superclasses.
        if (instruction.opcode == invokespecial && record.classType != context_.currentType
            && !context_.clVerifierIsSuperclass(record.classType)) {
            context_.clVerifyError("Illegal use of nonvirtual method call");
        }
        if (instruction.opcode != invokeinterface) return;
        // The count byte follows the two-byte index and includes the receiver. An int and a long
        // take three argument words, so the byte must be 4.
        if (byteOperand(instruction, 2) != record.argumentWords + 1) {
            context_.clVerifyError("Inconsistent args_size for opc_invokeinterface");
        }
        if (byteOperand(instruction, 3) != 0)
            context_.clVerifyError("Fourth operand byte of invokeinterface must be zero");
    }

    void checkCall(VerifierInstruction& instruction) {
        const Opcode opcode = instruction.opcode;
        ConstantTag tag = opcode == invokeinterface ? ConstantTag::InterfaceMethodref : ConstantTag::Methodref;
        instruction.member = context_.clVerifierCheckConstant(indexOperand(instruction), {tag}).member;
        // Compares addresses, which works only because names are interned.
        instruction.callsInitializer = instruction.member->name == jvm.cl.names.init;
        if (!instruction.callsInitializer) {
            checkOrdinaryCall(instruction);
        } else if (opcode != invokespecial) {
            context_.clVerifyError("Must call initializers using invokespecial");
        }
        // A static call has no receiver to check, and an interface call is not examined for
        // protected access.
        if (opcode == invokevirtual || opcode == invokespecial) noteProtectedMember(instruction, clFindMethod);
    }

    void checkClassOperand(VerifierInstruction& instruction) {
        VerifierType type = instruction.type =
            context_.clVerifierCheckConstant(indexOperand(instruction), {ConstantTag::Class}).type;
        if (type == Tag::Bogus) context_.clVerifyError("Illegal type");
        if (instruction.opcode == new_ && type.isArray()) {
            context_.clVerifyError("Illegal creation of multi-dimensional array");
        } else if (instruction.opcode == anewarray) {
            // Tested before the increment below, so the new array's type stays within
            // kMaxDimensions.
            if (type.dimensions() >= VerifierType::kMaxDimensions)
                context_.clVerifyError("Array with too many dimensions");
            // The type becomes that of the array created: anewarray with String[] as its class
            // makes a String[][].
            instruction.type = type.withDimensions(type.dimensions() + 1);
        } else if (instruction.opcode == multianewarray) {
            instruction.operand = byteOperand(instruction, 2);
            // The instruction may create fewer dimensions than the type has, but at least one: for
            // int[][][], 1 to 3 are accepted.
            if (instruction.operand < 1 || instruction.operand > type.dimensions()) {
                context_.clVerifyError("Illegal dimension argument");
            }
        }
    }

    void checkLoadedConstant(VerifierInstruction& instruction) {
        using enum ConstantTag;
        // Only ldc has a one-byte index; ldc_w and ldc2_w have two bytes.
        uint16_t index = instruction.opcode == ldc ? byteOperand(instruction) : indexOperand(instruction);
        // Two-word constants and one-word constants may not be loaded by each other's
        // instructions.
        instruction.type = instruction.opcode == ldc2_w
                               ? context_.clVerifierCheckConstant(index, {Long, Double}).type
                               : context_.clVerifierCheckConstant(index, {Integer, Float, String}).type;
    }

    // Dispatches on the opcode as found in the code. The checks may rewrite instruction.opcode, so
    // the tests below use the copy taken here, and each family returns once it has been handled.
    void clVerifyOperands(VerifierInstruction& instruction) {
        const Opcode opcode = instruction.opcode;
        const size_t offset = instruction.offset;
        if (opcode > kLastClassFileOpcode) context_.clVerifyError("Quick instructions shouldn't appear yet.");
        // Both calls see the original opcode, because a failed attempt leaves the instruction
        // alone.
        if (checkShortForm(instruction, iload_0, iload) || checkShortForm(instruction, istore_0, istore)) return;
        if (namesLocal(opcode) || opcode == iinc) return checkLocal(instruction, opcode, byteOperand(instruction));
        // The range from ifeq to jsr takes in the comparisons, goto_ and jsr, all with a signed
        // 16-bit displacement.
        if (isIn(opcode, ifeq, jsr) || opcode == ifnull || opcode == ifnonnull) {
            return checkBranch(instruction, opcode, readOperandS16(&code_[offset + 1]));
        }
        if (isIn(opcode, ldc, ldc2_w)) return checkLoadedConstant(instruction);
        if (isIn(opcode, getstatic, putfield)) return checkField(instruction);
        if (isIn(opcode, invokevirtual, invokeinterface)) return checkCall(instruction);

        switch (opcode) {
            // The instruction takes on the opcode that wide modifies, with its 16-bit local, and
            // no longer shows that it was widened.
            case wide: return checkLocal(instruction, opcodeAt(offset + 1), readOperandU16(&code_[offset + 2]));
            case goto_w: return checkBranch(instruction, goto_, wordAt(offset + 1));
            case jsr_w: return checkBranch(instruction, jsr, wordAt(offset + 1));
            case tableswitch:
            case lookupswitch: return checkSwitch(instruction);
            case new_:
            case anewarray:
            case checkcast:
            case instanceof:
            case multianewarray: return checkClassOperand(instruction);
            case newarray:
                instruction.type = primitiveArrayType(byteOperand(instruction));
                if (instruction.type == Tag::Bogus) context_.clVerifyError("Bad type passed to opc_newarray");
                return;
            default: return;
        }
    }

    // ---- The exception table ----

    VerifierHandler checkHandler(const ExceptionHandlerEntry& entry) {
        // The range excludes endPc, which may therefore equal the code size, just past the last
        // instruction. An empty or reversed range is refused.
        if (entry.startPc >= entry.endPc || !startsInstruction(entry.startPc)
            || !(entry.endPc == code_.size() || startsInstruction(entry.endPc))) {
            context_.clVerifyError("Illegal exception table range");
        }
        uint16_t target = instructionAt(entry.handlerPc, "Illegal exception table handler");
        // Catch type 0 marks a handler for every exception, so its stack starts with a Throwable.
        VerifierType caught = entry.catchType == 0
                                  ? context_.throwableType
                                  : context_.clVerifierCheckConstant(entry.catchType, {ConstantTag::Class}).type;
        if (!context_.clVerifierIsAssignable(caught, context_.throwableType)) {
            context_.clVerifyError("catch_type not a subclass of Throwable");
        }
        // The map has no entry for the offset just past the code, so a range reaching the end uses
        // the instruction count. Like endPc, the index is exclusive.
        const uint16_t endCovered = entry.endPc == code_.size() ? instructions_.size() : indexAt_[entry.endPc];
        return {&entry, {caught, nullptr}, target, static_cast<uint16_t>(indexAt_[entry.startPc]), endCovered};
    }

    // Runs after the instructions have been mapped, and keeps the table's order, since the first
    // matching handler is the one taken.
    std::span<VerifierHandler> clVerifierInitHandlers() {
        std::span<VerifierHandler> handlers = context_.allocate<VerifierHandler>(method_.handlerCount);
        for (size_t position = 0; position < handlers.size(); position++) {
            handlers[position] = checkHandler(method_.handlers[position]);
        }
        return handlers;
    }

    VerifierContext& context_;
    const MethodBlock& method_;
    const std::span<const uint8_t> code_;
    std::span<int32_t> indexAt_;  // by offset
    std::span<VerifierInstruction> instructions_;
};

}  // namespace

MethodCode scanCode(VerifierContext& context) { return CodeScanner(context).scan(); }

}  // namespace verifier
