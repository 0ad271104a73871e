// The method table, through which virtual calls dispatch, and the interface table, which leads from an interface's
// methods to slots of it. An interface method that a class does not implement, or not publicly, gets a slot all the
// same, holding a "miranda" method that raises the error when it is called.

#include <algorithm>
#include <cstring>

#include "classes/class_context.h"
#include "draft.h"
#include "instance.h"
#include "loading_services.h"
#include "prepare.h"
#include "support/host_memory.h"
#include "support/ordering.h"
#include "trace/class_parser.h"

namespace {

constexpr size_t kMaxSlots = 65535;
constexpr char kNoMemoryForMethodTable[] = "JVMCL003:OutOfMemoryError, unable to allocate storage for MethodTable";

// Compares pointers, not text, so it relies on equal names and equal signatures sharing one
// address. A name given to a method must therefore come from the shared strings, as hideName gets
// its own from clAddUTF8String.
bool haveSameDescription(const MethodBlock& a, const MethodBlock& b) {
    return a.name == b.name && a.signature == b.signature;
}

// Builds everything in private first. assignSlots fills slots_, clBuildInterfaceTable matches
// interface methods against those slots and notes the unmatched ones in missing_, and
// buildMirandas makes a method for each of these. Only then are the results published. A builder
// serves one attempt, and the drafts it did not publish are freed with it.
class TableBuilder {
public:
    TableBuilder(ExecEnv* ee, ClassBlock* clazz)
        : ee_(ee), clazz_(clazz), interfaces_(ee, clazz), mirandas_(ee, clazz), methodTableBlock_(ee, clazz) {}

    bool clPrepareInterface() {
        for (MethodBlock& method : clazz_->declaredMethods()) {
            // For an interface the index is the method's position among the declared ones, not a
            // slot. fillOffsets writes its offsets in the same order, so index 2 leads to the
            // third offset of the interface's entry.
            method.methodTableIndex = static_cast<uint16_t>(&method - clazz_->methods);
            method.kind = clazz_->heapKind;
        }
        if (!clBuildInterfaceTable()) return false;
        interfaces_.publish(clazz_->interfaceTable);
        return true;
    }

    bool clBuildClassMethodTable() {
        // Without direct interfaces the superclass's table serves unchanged, because inherited
        // slots keep their numbers here. A class with no superclass builds a table even if it is
        // empty.
        bool inheritsInterfaces = clazz_->superclass && clazz_->interfaceCount == 0;
        // The order matters: findImplementation searches the slots that assignSlots filled, and
        // buildMirandas reads the list that the interface step leaves.
        if (!assignSlots() || !(inheritsInterfaces || clBuildInterfaceTable()) || !buildMirandas()) return false;
        size_t tableSize = sizeof(MethodTable) + slots_.size() * sizeof(MethodBlock*);
        // The extra bytes let publishMethodTable round the start up to the alignment and still
        // have tableSize bytes after it. An alignment of 16, for instance, would cost 15 more.
        if (!methodTableBlock_.allocate(tableSize + MethodTable::kAlignment - 1, kNoMemoryForMethodTable)) return false;

        if (clazz_->superclass && !clazz_->hasFlag(ClassBlock::kDeclaresFinalizer)) {
            clazz_->finalizer = clazz_->superclass->finalizer;
        }
        // This must precede publishMethodTable, which copies slots_: until now the miranda slots
        // hold null.
        publishMirandas();
        if (inheritsInterfaces) {
            clazz_->interfaceTable = clazz_->superclass->interfaceTable;
        } else {
            interfaces_.publish(clazz_->interfaceTable);
        }
        publishMethodTable(tableSize);
        return true;
    }

private:
    // An interface method that needs a miranda.
    struct Missing {
        MethodBlock* method;
        bool hidden;  // the class has such a method, but not a public one
    };

    bool outOfMemory() {
        xeSignalOutOfMemory(ee_, kNoMemoryForMethodTable);
        return false;
    }

    // With 65534 slots taken, one more is accepted and gets number 65534; the next attempt raises
    // the error.
    bool addSlot(MethodBlock* method) {
        if (slots_.size() < kMaxSlots) return slots_.push(method) || outOfMemory();
        xeSignalException(ee_, "java/lang/InternalError", nullptr, "exceed 64K method table size limit");
        return false;
    }

    // A call that names `declared` may run code of `implementer`, so both must mean the same classes by its signature.
    bool checkLoaders(ClassBlock* implementer, const MethodBlock& declared) {
        return clCheckSignatureLoaders(ee_, declared.signature, loaderOf(ee_, implementer),
                                       loaderOf(ee_, declared.clazz));
    }

    // ---- The class's own methods ----

    std::span<MethodBlock* const> inheritedSlots() const {
        const ClassBlock* super = clazz_->superclass;
        return super ? std::span(super->methodTable->slots, super->methodTableSize) : std::span<MethodBlock*>();
    }

    // The null test is for slot 0, which holds no method. A package-private method is overridden
    // only from within its own package.
    bool overrides(const MethodBlock& method, const MethodBlock* inherited) const {
        return inherited && haveSameDescription(*inherited, method)
               && (inherited->access & (kAccPublic | kAccProtected) || inherited->clazz->isInSamePackageAs(clazz_));
    }

    bool checkOverriding(const MethodBlock& overridden) {
        if (!overridden.isFinal()) return checkLoaders(clazz_, overridden);
        xeSignalFormatted(ee_, "java/lang/VerifyError", "Class %s overrides final method %s.%s", clazz_->name,
                          overridden.name, overridden.signature);
        return false;
    }

    // A method can override several: a package-private one, and its namesake from a class of another package.
    bool assignSlot(MethodBlock& method) {
        // The search covers the superclass's slots, not slots_, so methods that this class has
        // already added are not compared.
        const std::span<MethodBlock* const> inherited = inheritedSlots();
        // Zero can stand for "nothing overridden", since slot 0 is null and never matches.
        size_t first = 0;
        for (size_t slot = 0; slot < inherited.size(); slot++) {
            if (!overrides(method, inherited[slot])) continue;
            if (!checkOverriding(*inherited[slot])) return false;
            slots_[slot] = &method;
            if (first == 0) first = slot;
        }
        // A method that overrides slots 5 and 9 is stored in both and takes index 5. One that
        // overrides nothing takes the current size, say 12, and addSlot then puts it at exactly
        // that place.
        method.methodTableIndex = static_cast<uint16_t>(first != 0 ? first : slots_.size());
        if (first == 0) return addSlot(&method);
        method.addInternalFlags(MethodBlock::kOverrides);
        return true;
    }

    bool assignSlots() {
        // The one extra place is for the null slot of a class that has no superclass.
        if (!slots_.reserve(inheritedSlots().size() + clazz_->methodCount + 1)) return outOfMemory();
        // The inherited slots are copied in order, so a slot number means the same in a class and
        // its subclasses. A root class starts with null, which keeps 0 free to mean "no slot".
        if (!(clazz_->superclass ? slots_.append(inheritedSlots()) : slots_.push(nullptr))) return outOfMemory();
        // Static and private methods and constructors are not dispatched through the table, so
        // they get no slot. The walk ends at the first failure, with its exception pending.
        return std::ranges::all_of(clazz_->declaredMethods(), [&](MethodBlock& method) {
            return method.isStatic() || method.isPrivate() || method.name == jvm.cl.names.init || assignSlot(method);
        });
    }

    // ---- Interfaces ----

    std::span<const InterfaceTableEntry> inheritedInterfaces() const {
        return clazz_->superclass ? clazz_->superclass->interfaceTable->all() : std::span<InterfaceTableEntry>();
    }

    // Visits the direct interfaces and all that they extend, once for each path.
    template <typename Visitor>
    void forEachAddedInterface(Visitor visit) const {
        // An interface that is reached twice gets two entries. The counting and the filling in
        // clBuildInterfaceTable both use this walk, so the size allocated matches what is written.
        for (size_t position = 0; position < clazz_->interfaceCount; position++) {
            for (const auto& entry : clazz_->directInterface(position)->interfaceTable->all()) visit(entry.interface);
        }
    }

    bool implementsOnlyInterfaces() const {
        for (size_t position = 0; position < clazz_->interfaceCount; position++) {
            if (clazz_->directInterface(position)->isInterface()) continue;
            xeSignalException(ee_, "java/lang/IncompatibleClassChangeError", nullptr, "Implementing class");
            return false;
        }
        return true;
    }

    bool clBuildInterfaceTable() {
        TRACE_CALL(clBuildInterfaceTable, clazz_->name);
        if (!implementsOnlyInterfaces()) return false;
        const bool isInterface = clazz_->isInterface();
        // An interface lists itself first, so a class that walks the table of a direct interface
        // also meets that interface.
        uint64_t entryCount = inheritedInterfaces().size() + (isInterface ? 1 : 0);
        uint64_t offsetCount = 0;
        forEachAddedInterface([&](const ClassBlock* interface) {
            entryCount++;
            // Inherited entries need no new offsets, as they keep pointing at the superclass's. A
            // class that inherits 2 entries and adds an interface of 3 methods needs 3 entries and
            // 3 offsets.
            if (!isInterface) offsetCount += interface->methodCount;
        });
        uint64_t size =
            sizeof(InterfaceTable) + entryCount * sizeof(InterfaceTableEntry) + offsetCount * sizeof(uint16_t);
        if (!interfaces_.allocate(size, "JVMCL005:OutOfMemoryError, unable to allocate storage for interface table")) {
            return false;
        }

        InterfaceTableEntry* next = interfaces_->entries;
        if (isInterface) *next++ = {clazz_};
        // Entries from here on are the new ones, whose offsets fillOffsets has to set. After the
        // next step `next` points just past the last entry, where the offsets begin.
        InterfaceTableEntry* firstAdded = next = std::ranges::copy(inheritedInterfaces(), next).out;
        forEachAddedInterface([&](ClassBlock* interface) { *next++ = {interface}; });
        interfaces_->count = static_cast<uint32_t>(entryCount);
        return isInterface || fillOffsets({firstAdded, next}, reinterpret_cast<uint16_t*>(next));
    }

    bool fillOffsets(std::span<InterfaceTableEntry> entries, uint16_t* offsets) {
        // Fixes the border between the slots of real methods and those of mirandas, so it must be
        // read before reserveMiranda adds any.
        firstMirandaSlot_ = slots_.size();
        for (InterfaceTableEntry& entry : entries) {
            if (!clEnsureMirror(ee_, entry.interface)) return false;
            entry.offsets = offsets;
            for (MethodBlock& method : entry.interface->declaredMethods()) {
                if (!checkLoaders(clazz_, method)) return false;
                if (!method.isStatic() && !findImplementation(method, *offsets)) return false;
                // Static methods move on too, leaving their zero, so that offsets stay in step
                // with the interface's method indexes.
                offsets++;
            }
        }
        return true;
    }

    bool findImplementation(MethodBlock& wanted, uint16_t& slot) {
        // The table entry itself is the loop counter, so a match leaves the answer in place. With
        // firstMirandaSlot_ at 14 it tries 13 down to 1, and so meets neither the null in slot 0
        // nor the null places reserved for mirandas.
        for (slot = static_cast<uint16_t>(firstMirandaSlot_ - 1); slot > 0; slot--) {
            if (!haveSameDescription(*slots_[slot], wanted)) continue;
            return slots_[slot]->isPublic() ? checkLoaders(slots_[slot]->clazz, wanted)
                                            : reserveMiranda({&wanted, true}, slot);
        }
        // A private method has no slot, so the loop above cannot have found it. It still makes the
        // miranda a hidden one.
        bool hidden = std::ranges::any_of(clazz_->declaredMethods(), [&](const MethodBlock& method) {
            return !method.isStatic() && haveSameDescription(method, wanted);
        });
        return reserveMiranda({&wanted, hidden}, slot);
    }

    // ---- Mirandas ----

    bool reserveMiranda(Missing missing, uint16_t& slot) {
        // Interfaces that declare the same method share one miranda.
        const Missing* earlier = std::ranges::find_if(
            missing_, [&](const Missing& each) { return haveSameDescription(*each.method, *missing.method); });
        // A new entry lands at the end of missing_, where `earlier` points now. With
        // firstMirandaSlot_ at 14 and two entries present, the third gets slot 16.
        slot = static_cast<uint16_t>(firstMirandaSlot_ + (earlier - missing_.begin()));
        // Both lists grow together, which keeps a position in missing_ equal to its slot less
        // firstMirandaSlot_. The null holds the place until publishMirandas.
        return earlier != missing_.end() || ((missing_.push(missing) || outOfMemory()) && addSlot(nullptr));
    }

    bool hideName(MethodBlock& miranda) {
        char name[256];
        jio_snprintf(name, sizeof(name), "+%s", miranda.name);
        // With the prefix the name no longer matches the plain one, so a subclass's method of the
        // plain name does not take over this slot.
        miranda.name = jvm.cl.clAddUTF8String(ee_, name, std::strlen(name), nullptr);
        if (!miranda.name) xeSignalOutOfMemory(ee_, "JVMCL007:OutOfMemoryError, mbName returned NULL");
        return miranda.name != nullptr;
    }

    bool buildMirandas() {
        if (missing_.empty()) return true;
        if (!mirandas_.allocate(missing_.size() * sizeof(MethodBlock),
                                "JVMCL006:OutOfMemoryError, unable to allocate storage for MethodBlock")) {
            return false;
        }
        for (size_t position = 0; position < missing_.size(); position++) {
            auto [method, hidden] = missing_[position];
            // Starts as a copy of the interface's method, so its class, flags and index must be
            // replaced: the copied index is a position in the interface, not a slot.
            MethodBlock& miranda = mirandas_.get()[position] = *method;
            miranda.clazz = clazz_;
            miranda.access |= kAccMiranda;
            miranda.methodTableIndex = static_cast<uint16_t>(firstMirandaSlot_ + position);
            miranda.terseSignature = nullptr;
            miranda.mirandaOf = method;
            if (hidden && !hideName(miranda)) return false;
            xeSetInvoker(ee_, &miranda, InvokerReason::MethodCreated, nullptr);
        }
        return true;
    }

    // ---- Publishing, which cannot fail ----

    // Whichever thread's method table wins, it must hold the mirandas that did.
    void publishMirandas() {
        if (missing_.empty()) return;
        // If another thread was first, the class holds that thread's array and this one is freed
        // with the builder. The slots are therefore filled from the class, not from the draft.
        mirandas_.publish(clazz_->mirandaMethods);
        clazz_->mirandaCount = static_cast<uint16_t>(missing_.size());
        for (MethodBlock& miranda : std::span(clazz_->mirandaMethods, missing_.size())) {
            slots_[miranda.methodTableIndex] = &miranda;
        }
    }

    void publishMethodTable(size_t tableSize) {
        // Taken before publish clears the draft. The table may start later than its block, so the
        // class records both addresses.
        void* block = methodTableBlock_.get();
        auto* table = pointerTo<MethodTable>(alignUp(addressOf(block), MethodTable::kAlignment));
        std::memcpy(table->eyecatcher, "CLMT", sizeof(table->eyecatcher));
        table->size = tableSize;
        table->clazz = clazz_;
        std::ranges::copy(slots_, table->slots);
        // A thread that loses the race leaves both fields alone, and its block is freed with the
        // draft.
        if (methodTableBlock_.publish(clazz_->methodTable, table)) clazz_->methodTableBlock = block;
        // Stored after the table with release order, so a thread that reads this size with acquire
        // order also sees the table. Racing threads store the same number.
        storeRelease(clazz_->methodTableSize, slots_.size());
    }

    ExecEnv* const ee_;
    ClassBlock* const clazz_;
    HostVector<MethodBlock*> slots_;
    size_t firstMirandaSlot_ = 0;
    HostVector<Missing> missing_;
    Draft<InterfaceTable> interfaces_;
    Draft<MethodBlock> mirandas_;
    Draft<uint8_t> methodTableBlock_;
};

}  // namespace

bool clBuildMethodTable(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clBuildMethodTable, clazz->name);
    if (clazz->hasState(ClassBlock::kMethodTableBuilt)) return true;
    TableBuilder builder(ee, clazz);
    if (!(clazz->isInterface() ? builder.clPrepareInterface() : builder.clBuildClassMethodTable())) return false;
    // Set only after publication, since a thread that sees the bit skips the work and uses the
    // tables. Interfaces get it too, though they have no method table.
    clazz->addState(ClassBlock::kInterfaceTableBuilt | ClassBlock::kMethodTableBuilt);
    return true;
}
