// The one allocation that holds everything of a class whose size varies, handed out piece by piece in the second pass.
#pragma once

#include "context.h"

// What is left of one part's room.
template <typename T>
struct Part {
    T* next = nullptr;
    size_t left = 0;

    std::span<T> take(ClassFileContext& context, size_t count) {
        if (count > left) context.clFormatError("Class file changed while it was read");
        left -= count;
        next += count;
        return {next - count, count};
    }

    // A table that the file gives as a count and that many entries.
    std::span<T> takeCounted(ClassFileContext& context) { return take(context, context.clReadU2()); }
};

struct ClassParts {
    Part<FieldBlock> fields;
    Part<MethodBlock> methods;
    Part<NativeEntry> natives;
    Part<uint16_t> interfaces;
    Part<uint32_t> statics;
    Part<uint32_t> initialStatics;
    Part<InnerClassEntry> innerClasses;
    Part<uint8_t> code;
    Part<uint16_t> exceptions;
    Part<ExceptionHandlerEntry> handlers;
    Part<LineNumberEntry> lineNumbers;
    Part<LocalVariableEntry> localVariables;
    Part<char> sourceDebug;
};

void clReadFields(ClassFileContext& context, ClassParts& parts);
void clReadMethods(ClassFileContext& context, ClassParts& parts);

// Names are interned, so members are told apart by address.
template <typename Member>
bool repeatsEarlierMember(const Member* first, const Member& member) {
    for (const Member* earlier = first; earlier != &member; earlier++) {
        if (earlier->name == member.name && earlier->signature == member.signature) return true;
    }
    return false;
}
