// What a class file may say in its names, signatures and modifiers. A check that fails leaves the parse.
#pragma once

#include "context.h"

// Answers where the field descriptor at `text` ends, or null if there is none.
const char* clSkipFieldType(ClassFileContext& context, const char* text, bool voidAllowed);

void clCheckClassName(ClassFileContext& context, const char* name);
void clCheckFieldName(ClassFileContext& context, const char* name);
void clCheckMethodName(ClassFileContext& context, const char* name);
void clCheckFieldSignature(ClassFileContext& context, const char* name, const char* signature);

[[noreturn]] void clIllegalMethodSignature(ClassFileContext& context, const char* name, const char* signature);

// Checks a method's signature, however relaxed the context is, and answers the first character of its return type.
// `visitParameter` gets the first character of each parameter's type.
template <typename Visitor>
char clCheckMethodSignature(ClassFileContext& context, const char* name, const char* signature,
                            Visitor visitParameter) {
    if (*signature != '(') clIllegalMethodSignature(context, name, signature);
    const char* type = signature + 1;
    while (const char* next = clSkipFieldType(context, type, false)) {
        visitParameter(*type);
        type = next;
    }
    const char* end = *type == ')' ? clSkipFieldType(context, ++type, true) : nullptr;
    if (!end || *end != '\0' || (*name == '<' && *type != 'V')) clIllegalMethodSignature(context, name, signature);
    return *type;
}

// Answers the flags to store: an interface is always abstract.
uint16_t clCheckClassModifiers(ClassFileContext& context, uint16_t access);
void clCheckFieldModifiers(ClassFileContext& context, uint16_t access);
void clCheckMethodModifiers(ClassFileContext& context, uint16_t access, const char* name);
