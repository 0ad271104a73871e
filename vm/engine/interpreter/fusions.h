// The fused forms: where a handler, before it dispatches, looks at the opcode that follows, and on finding one that it
// absorbs, does that instruction's work as well and goes on after it. This table is the one list of them; the handlers
// named in each row read it to decide what to look for, in which order and how, and the opcode tests read it too, so
// that every row has its cases there.
//
// A fused form must leave what every observer sees as the two handlers would have left it: the frame, the operand
// stack in memory, pc at each point where a fault or an exception can arise. It is only a shortcut, and so it is left
// out wherever every instruction must be seen to run: under a debugger, and, for the forms that need forecasts, where
// every handler is reached through its table (see forecasts.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/opcodes.h"

namespace mmi {

// The handlers, or the ends of handlers, that look at the next opcode.
enum class Producer : uint8_t {
    DoubleLocal,         // dload and its short forms
    DoublePair,          // a double local or constant followed by a second load of a double local
    DoubleConstant,      // ldc2_w_quick, of a long or a double
    DoubleField,         // getfield2_quick
    DoubleElement,       // daload
    DoubleResult,        // every double operation, fused or not, with its result in xmm0
    DoubleProduct,       // dmul or ddiv whose left operand lies in memory: it also looks for these
    ResultThenConstant,  // a double result followed by an ldc2_w_quick
    LongComparison,      // lcmp, also where a constant is its right operand
    FloatingComparison,  // fcmpl to dcmpg, also fused ones; equality needs a second test, and is not looked for
    ByteConstant,        // bipush
    Duplicate,           // dup
    Local0,              // aload_0
    NewObject,           // new_quick
    NewArray,            // newarray and anewarray_quick
    DuplicatePair,       // dup2
    One,                 // iconst_1
};

// How a producer finds its forms among the opcodes.
enum class Lookup : uint8_t {
    Compare,  // the opcode's byte is compared with each in turn
    Chain,    // loaded into the opcode register and compared with each in turn; a row of consecutive opcodes takes
              // one unsigned comparison, from which the comparisons after it are counted
    Marked,   // the same after one test of the producer's mark in kFusionMarks, which passes over the other opcodes
    Table,    // a table of where to go on, by the opcode, in each cache state
};

// Whether a form is kept where no forecasts are made, as long as no debugger watches.
enum class Kept : uint8_t { WithForecasts, OutsideDebugging };

// What the fused form does with the two instructions.
enum class Landing : uint8_t {
    SecondLoad,      // the value is the left operand, the next load's the right one; they go on as a DoublePair
    Operand,         // the value is the right operand of the next instruction, which uses it straight from memory
    IntoLocal,       // the next instruction stores the double into its local, which it is copied to
    IntoField,       // putfield2_quick stores the result, with its object beneath it
    IntoElement,     // dastore stores the result, with its array and index beneath it
    BeforeConstant,  // the result is pushed, and the constant goes on as ResultThenConstant
    Summed,          // the value beneath and the product or quotient are added or subtracted, and go on as a result
    Decided,         // the comparison decides the quick branch after it, on the sign of its result or on itself
    ReadFromCopy,    // getfield reads the field of the copy, or daload its element, and the copy is not pushed
    Rewritten,       // aload_0 and getfield_quick are rewritten into the one instruction `hardware`
    BothCached,      // the reference is left in both cache registers
    Initializer,     // the array's initialiser, a run of stores of constants, is carried out by C++ at one go
    Immediate,       // the constant is the right operand of the next instruction, which takes it as an immediate
};

struct ProducerRow {
    Producer producer;
    Lookup lookup;
    Kept kept;
};

inline constexpr ProducerRow kProducers[] = {
    {Producer::DoubleLocal, Lookup::Marked, Kept::WithForecasts},
    {Producer::DoublePair, Lookup::Marked, Kept::WithForecasts},
    {Producer::DoubleConstant, Lookup::Table, Kept::WithForecasts},
    {Producer::DoubleField, Lookup::Marked, Kept::WithForecasts},
    {Producer::DoubleElement, Lookup::Marked, Kept::WithForecasts},
    {Producer::DoubleResult, Lookup::Marked, Kept::WithForecasts},
    {Producer::DoubleProduct, Lookup::Marked, Kept::WithForecasts},
    {Producer::ResultThenConstant, Lookup::Compare, Kept::WithForecasts},
    {Producer::LongComparison, Lookup::Compare, Kept::WithForecasts},
    {Producer::FloatingComparison, Lookup::Compare, Kept::WithForecasts},
    {Producer::ByteConstant, Lookup::Marked, Kept::WithForecasts},
    {Producer::Duplicate, Lookup::Compare, Kept::WithForecasts},
    {Producer::Local0, Lookup::Compare, Kept::OutsideDebugging},
    {Producer::NewObject, Lookup::Compare, Kept::OutsideDebugging},
    {Producer::NewArray, Lookup::Compare, Kept::OutsideDebugging},
    {Producer::DuplicatePair, Lookup::Compare, Kept::WithForecasts},
    {Producer::One, Lookup::Compare, Kept::WithForecasts},
};

// `next` is the first of `count` consecutive opcodes that land alike, such as dstore_0 to dstore_3.
struct FusedForm {
    Producer producer;
    Opcode next;
    uint8_t count;
    Landing landing;
};

// A producer's rows are together, in the order in which it looks for them: each form passed over costs a comparison,
// so the commonest come first. The forms' code is laid out in the same order.
inline constexpr FusedForm kFusedForms[] = {
    // A second load comes first, since it is the commonest and saves the most.
    {Producer::DoubleLocal, Opcode::dload, 1, Landing::SecondLoad},
    {Producer::DoubleLocal, Opcode::dload_0, 4, Landing::SecondLoad},
    {Producer::DoubleLocal, Opcode::dmul, 1, Landing::Operand},
    {Producer::DoubleLocal, Opcode::dadd, 1, Landing::Operand},
    {Producer::DoubleLocal, Opcode::dsub, 1, Landing::Operand},
    {Producer::DoubleLocal, Opcode::ddiv, 1, Landing::Operand},
    {Producer::DoubleLocal, Opcode::dcmpg, 1, Landing::Operand},
    {Producer::DoubleLocal, Opcode::dcmpl, 1, Landing::Operand},
    {Producer::DoubleLocal, Opcode::dstore, 1, Landing::IntoLocal},
    {Producer::DoubleLocal, Opcode::dstore_0, 4, Landing::IntoLocal},

    {Producer::DoublePair, Opcode::dmul, 1, Landing::Operand},
    {Producer::DoublePair, Opcode::dadd, 1, Landing::Operand},
    {Producer::DoublePair, Opcode::dsub, 1, Landing::Operand},
    {Producer::DoublePair, Opcode::ddiv, 1, Landing::Operand},

    // Twice as many forms as a local's, and long ones among them: a table finds them at one go.
    {Producer::DoubleConstant, Opcode::dmul, 1, Landing::Operand},
    {Producer::DoubleConstant, Opcode::dadd, 1, Landing::Operand},
    {Producer::DoubleConstant, Opcode::dsub, 1, Landing::Operand},
    {Producer::DoubleConstant, Opcode::ddiv, 1, Landing::Operand},
    {Producer::DoubleConstant, Opcode::dcmpg, 1, Landing::Operand},
    {Producer::DoubleConstant, Opcode::dcmpl, 1, Landing::Operand},
    {Producer::DoubleConstant, Opcode::lmul, 1, Landing::Operand},
    {Producer::DoubleConstant, Opcode::ladd, 1, Landing::Operand},
    {Producer::DoubleConstant, Opcode::lsub, 1, Landing::Operand},
    {Producer::DoubleConstant, Opcode::land, 1, Landing::Operand},
    {Producer::DoubleConstant, Opcode::lcmp, 1, Landing::Operand},
    {Producer::DoubleConstant, Opcode::ldiv, 1, Landing::Operand},
    {Producer::DoubleConstant, Opcode::lrem, 1, Landing::Operand},
    {Producer::DoubleConstant, Opcode::dstore_0, 4, Landing::IntoLocal},
    {Producer::DoubleConstant, Opcode::dstore, 1, Landing::IntoLocal},
    {Producer::DoubleConstant, Opcode::dload_0, 4, Landing::SecondLoad},
    {Producer::DoubleConstant, Opcode::dload, 1, Landing::SecondLoad},

    // A long field is not fused: the long operations are not among these.
    {Producer::DoubleField, Opcode::dmul, 1, Landing::Operand},
    {Producer::DoubleField, Opcode::dsub, 1, Landing::Operand},
    {Producer::DoubleField, Opcode::dadd, 1, Landing::Operand},
    {Producer::DoubleField, Opcode::ddiv, 1, Landing::Operand},

    // An element is an operand as a field is, or copied into a local; the loads of locals and of arrays that mostly
    // follow one are passed over by the one test of the mark.
    {Producer::DoubleElement, Opcode::dadd, 1, Landing::Operand},
    {Producer::DoubleElement, Opcode::dmul, 1, Landing::Operand},
    {Producer::DoubleElement, Opcode::dsub, 1, Landing::Operand},
    {Producer::DoubleElement, Opcode::ddiv, 1, Landing::Operand},
    {Producer::DoubleElement, Opcode::dstore_0, 4, Landing::IntoLocal},
    {Producer::DoubleElement, Opcode::dstore, 1, Landing::IntoLocal},

    {Producer::DoubleResult, Opcode::dstore, 1, Landing::IntoLocal},
    {Producer::DoubleResult, Opcode::dstore_0, 4, Landing::IntoLocal},
    {Producer::DoubleResult, Opcode::dastore, 1, Landing::IntoElement},
    {Producer::DoubleResult, Opcode::putfield2_quick, 1, Landing::IntoField},
    {Producer::DoubleResult, Opcode::ldc2_w_quick, 1, Landing::BeforeConstant},

    // As in a*b + c*d; looked for after a result's own forms.
    {Producer::DoubleProduct, Opcode::dadd, 1, Landing::Summed},
    {Producer::DoubleProduct, Opcode::dsub, 1, Landing::Summed},

    {Producer::ResultThenConstant, Opcode::dcmpl, 1, Landing::Operand},
    {Producer::ResultThenConstant, Opcode::dcmpg, 1, Landing::Operand},

    {Producer::LongComparison, Opcode::ifle_quick, 1, Landing::Decided},
    {Producer::LongComparison, Opcode::ifgt_quick, 1, Landing::Decided},
    {Producer::LongComparison, Opcode::ifge_quick, 1, Landing::Decided},
    {Producer::LongComparison, Opcode::iflt_quick, 1, Landing::Decided},
    {Producer::LongComparison, Opcode::ifne_quick, 1, Landing::Decided},
    {Producer::LongComparison, Opcode::ifeq_quick, 1, Landing::Decided},

    {Producer::FloatingComparison, Opcode::ifle_quick, 1, Landing::Decided},
    {Producer::FloatingComparison, Opcode::ifgt_quick, 1, Landing::Decided},
    {Producer::FloatingComparison, Opcode::ifge_quick, 1, Landing::Decided},
    {Producer::FloatingComparison, Opcode::iflt_quick, 1, Landing::Decided},

    // A character or a small number compared with a value, as in c == '{'; the branch is decided by the comparison.
    {Producer::ByteConstant, Opcode::if_icmpeq_quick, 1, Landing::Decided},
    {Producer::ByteConstant, Opcode::if_icmpne_quick, 1, Landing::Decided},
    {Producer::ByteConstant, Opcode::if_icmplt_quick, 1, Landing::Decided},
    {Producer::ByteConstant, Opcode::if_icmpge_quick, 1, Landing::Decided},
    {Producer::ByteConstant, Opcode::if_icmpgt_quick, 1, Landing::Decided},
    {Producer::ByteConstant, Opcode::if_icmple_quick, 1, Landing::Decided},

    // A reference is mostly duplicated for a field to be read from it and written back, as in a.x += y.
    {Producer::Duplicate, Opcode::getfield_quick, 1, Landing::ReadFromCopy},
    {Producer::Duplicate, Opcode::getfield2_quick, 1, Landing::ReadFromCopy},

    {Producer::Local0, Opcode::getfield_quick, 1, Landing::Rewritten},

    // The dup that nearly always follows.
    {Producer::NewObject, Opcode::dup, 1, Landing::BothCached},

    {Producer::NewArray, Opcode::dup, 1, Landing::Initializer},

    // An array and an index are mostly duplicated for the element to be read and written back, as in a[i] += x.
    {Producer::DuplicatePair, Opcode::daload, 1, Landing::ReadFromCopy},

    // The neighbour of an index, as in a[j + 1] and a[j - 1].
    {Producer::One, Opcode::iadd, 1, Landing::Immediate},
    {Producer::One, Opcode::isub, 1, Landing::Immediate},
};

// A producer's row stands at its own index, as checked below.
constexpr const ProducerRow& rowOf(Producer producer) { return kProducers[static_cast<size_t>(producer)]; }

namespace fusion_checks {

constexpr std::span<const FusedForm> findFormsOf(Producer producer) {
    size_t first = 0;
    while (first < std::size(kFusedForms) && kFusedForms[first].producer != producer) first++;
    size_t end = first;
    while (end < std::size(kFusedForms) && kFusedForms[end].producer == producer) end++;
    return std::span(kFusedForms).subspan(first, end - first);
}

}  // namespace fusion_checks

// Where each producer's forms stand in kFusedForms, found once at compile time: the emitter asks at every handler.
inline constexpr auto kFormsByProducer = [] {
    std::array<std::span<const FusedForm>, std::size(kProducers)> forms{};
    for (size_t index = 0; index < forms.size(); index++) {
        forms[index] = fusion_checks::findFormsOf(static_cast<Producer>(index));
    }
    return forms;
}();

constexpr std::span<const FusedForm> formsOf(Producer producer) {
    return kFormsByProducer[static_cast<size_t>(producer)];
}

// The most forms that one handler looks for.
inline constexpr size_t kMostFusedForms = 17;

// By opcode, a bit for each producer that absorbs it: where nothing follows that the handler absorbs, which is the
// commonest case for most of them, one test passes over all of its forms.
struct FusionMarks {
    uint32_t byOpcode[kOpcodeCount];

    static constexpr uint32_t bitOf(Producer producer) { return 1u << static_cast<unsigned>(producer); }
};

constexpr FusionMarks markFusions() {
    FusionMarks marks{};
    for (const FusedForm& form : kFusedForms) {
        for (int step = 0; step < form.count; step++) {
            marks.byOpcode[opcodeByte(form.next + step)] |= FusionMarks::bitOf(form.producer);
        }
    }
    return marks;
}

inline constexpr FusionMarks kFusionMarks = markFusions();

namespace fusion_checks {

constexpr bool everyProducerHasItsRows() {
    size_t forms = 0;
    for (size_t index = 0; index < std::size(kProducers); index++) {
        const Producer producer = kProducers[index].producer;
        if (static_cast<size_t>(producer) != index || formsOf(producer).empty()) return false;
        if (formsOf(producer).size() > kMostFusedForms || index >= 32) return false;
        forms += formsOf(producer).size();
    }
    return forms == std::size(kFusedForms);  // so no producer's rows are split
}
static_assert(everyProducerHasItsRows());

}  // namespace fusion_checks

}  // namespace mmi
