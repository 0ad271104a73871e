// What linking and resolution share.
#pragma once

#include "loading_basics.h"

// Linking hands every class to the bootstrap of the well-known classes until that is over.
void clLinkInitGlobals();

// Puts a class on one of the thread's two class stacks for a scope. A null class hides the classes below it.
class [[nodiscard]] ClassStackEntry : NonCopyable {
public:
    ClassStackEntry(ExecEnv* ee, ClassStackNode*& top, ClassBlock* clazz) : ee_(ee), top_(top), node_{clazz, top} {
        top_ = &node_;
    }
    ~ClassStackEntry() {
        if (top_ != &node_) xmPanic(ee_, kPanicFatal, "eePopSeen: corrupt seen class stack");
        top_ = node_.next;
    }

private:
    ExecEnv* ee_;
    ClassStackNode*& top_;
    ClassStackNode node_;
};

// Linking and initialisation recurse as deeply as a hierarchy goes, without passing through Java code and its test of
// the stack limit. They may use a part of the reserve below that limit, since Java code that has come close to it
// needs classes too.
inline bool clHasStackRoom(const ExecEnv* ee) {
    return addressOf(__builtin_frame_address(0)) > ee->stackLimit - ee->stackReserve / 4;
}

inline bool clCheckStackRoom(ExecEnv* ee) {
    if (clHasStackRoom(ee)) return true;
    return clRaise(ee, "java/lang/StackOverflowError", nullptr);
}

// Raises an error whose message is the dotted name of `subject`, if there is one, followed by the format.
Raised clThrowLookupError(ExecEnv* ee, const char* errorClass, const ClassBlock* subject, const char* format,
                          const char* first = "", const char* second = "", const char* third = "");

// Makes the mirrors of the classes that a shared class's pool has resolved.
bool clMirrorConstantPoolClasses(ExecEnv* ee, ClassBlock* clazz);

// The mirror's own references: the signers, the protection domain and, unless skipped, the statics and the loader.
void clScanClassStatics(ExecEnv* ee, ClassShadow* mirror, ReferenceVisitor visit, void* argument, bool skipStatics);

// The first of `members` with this interned name and signature, or null.
template <typename Member>
Member* clFindMember(std::span<Member> members, const char* name, const char* signature) {
    for (Member& member : members) {
        if (member.name == name && member.signature == signature) return &member;
    }
    return nullptr;
}

// A method that the class or the nearest superclass declares; one that an interface of a prepared class declares.
MethodBlock* clFindMethodInChain(ClassBlock* clazz, const char* name, const char* signature);
MethodBlock* clFindMethodInInterfaces(ClassBlock* clazz, const char* name, const char* signature);

// A pool lies outside its class's block, so a reference stored into it dirties the block's card by hand.
inline void clNoteStoreInto(ExecEnv* ee, ClassBlock* clazz) {
    if (stBarrierEnabled && !clazz->hasFlag(ClassBlock::kNoCardMarks)) stMarkCard(ee, clazz->asObject());
}
