// The constant pool in the verifier's terms. The parser has checked its indexes and signatures.

#include <algorithm>

#include "classes/class_context.h"
#include "context.h"
#include "instance.h"
#include "loading_services.h"

namespace verifier {

VerifierType VerifierContext::viewConstant(uint16_t index) {
    const ConstantPool& pool = *clazz->constantPool;
    switch (pool.tag(index)) {
        case ConstantTag::Integer: return Tag::Int;
        case ConstantTag::Float: return Tag::Float;
        case ConstantTag::Long: return Tag::Long;
        case ConstantTag::Double: return Tag::Double;
        case ConstantTag::String: return stringType;
        case ConstantTag::Class: {
            ConstantPoolEntry entry = pool.load(index);
            return entry.isUnresolved() ? clVerifierClassNameToType(pool.utf8(entry.utf8Index()), index)
                                        : visibleClassToType(entry.clazz);
        }
        default: return Tag::Bogus;
    }
}

const MemberRecord* VerifierContext::viewMember(uint16_t index) {
    const ConstantPool& pool = *clazz->constantPool;
    ConstantPoolEntry entry = pool.load(index);
    MemberRecord& record = allocHeap<MemberRecord>(classHeap_, 1).front();
    if (entry.isUnresolved()) {
        record = {pool.memberNameOf(entry), pool.memberSignatureOf(entry), poolView_[pool.classIndexOf(entry)].type};
    } else {
        record = {entry.member->name, entry.member->signature, clVerifierClassToType(entry.member->clazz)};
    }
    if (pool.tag(index) == ConstantTag::Fieldref) {
        const char* signature = record.signature;
        record.type = clVerifierSignatureToType(signature);
    } else {
        clVerifierParseMethodSignature(record);
    }
    return &record;
}

void VerifierContext::initializeCPTable() {
    poolView_ = allocHeap<PoolView>(classHeap_, clazz->constantPoolCount,
                                    "JVMCL057: Cannot allocate memory in initializeCPTable for context shadow table");
    for (uint16_t index = 1; index < poolView_.size(); index++) poolView_[index].type = viewConstant(index);
    for (uint16_t index = 1; index < poolView_.size(); index++) {
        if (isMemberReference(clazz->constantPool->tag(index))) poolView_[index].member = viewMember(index);
    }
}

const PoolView& VerifierContext::clVerifierCheckConstant(uint32_t index, std::initializer_list<ConstantTag> allowed) {
    if (index == 0 || index >= poolView_.size()) clVerifyError("Illegal constant pool index");
    if (std::ranges::count(allowed, clazz->constantPool->tag(index)) == 0)
        clVerifyError("Illegal type in constant pool");
    return poolView_[index];
}

// Null wherever resolution would have more to do, or an error to raise.
MemberBlock* VerifierContext::findAccessibleMember(ConstantTag tag, ConstantPoolEntry reference) {
    const ConstantPool& pool = *clazz->constantPool;
    ConstantPoolEntry classEntry = pool.load(pool.classIndexOf(reference));
    if (classEntry.isUnresolved() || !classEntry.clazz->isLinked()) return nullptr;

    ClassBlock* owner = classEntry.clazz;
    const char* name = pool.memberNameOf(reference);
    const char* signature = pool.memberSignatureOf(reference);
    ConstantPoolEntry found{};
    if (tag == ConstantTag::Fieldref) {
        found.field = clFindField(ee, owner, name, signature);
    } else if (owner->isInterface() == (tag == ConstantTag::InterfaceMethodref)) {
        found.method = clFindMethod(ee, owner, name, signature);
    }
    if (!found.member || !clCheckMemberAccessDefault(ee, clazz, owner, found.member->access, true)) return nullptr;
    if (clCheckSignatureLoaders(ee, signature, loaderOf(ee, clazz), loaderOf(ee, owner))) return found.member;
    ee->exceptionPending = 0;
    return nullptr;
}

void VerifierContext::clVerifierPreresolveMembers() {
    ConstantPool& pool = *clazz->constantPool;
    for (size_t index = 1; index < poolView_.size(); index++) {
        ConstantPoolEntry entry = pool.load(index);
        if (!isMemberReference(pool.tag(index)) || !entry.isUnresolved()) continue;
        if (MemberBlock* member = findAccessibleMember(pool.tag(index), entry)) pool.resolve(index, {.member = member});
    }
}

}  // namespace verifier
