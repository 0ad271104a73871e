#include "checks.h"

#include <array>
#include <bit>

#include "instance.h"

namespace {

#include "identifier_table.inc"

constexpr uint32_t kContinuesName = 1;
constexpr uint32_t kBeginsName = 2;

constexpr uint32_t identifierClassOf(uint16_t character) {
    uint32_t wordIndex = kIdentifierWordIndexes[kIdentifierPages[character >> 8] * 16 + (character >> 4 & 15)];
    return kIdentifierWords[wordIndex] >> 2 * (character & 15) & (kBeginsName | kContinuesName);
}

// Most names are ASCII, whose classes are looked up in one step.
constexpr auto kAsciiIdentifierClasses = [] {
    std::array<uint8_t, 0x80> classes{};
    for (uint16_t character = 0; character < classes.size(); character++) {
        classes[character] = static_cast<uint8_t>(identifierClassOf(character));
    }
    return classes;
}();

// Answers where the name at `text` ends, or null if there is none. Interned texts are terminated and well formed.
const char* clSkipJavaName(ClassFileContext& context, const char* text, bool slashAllowed) {
    for (const char* at = text;;) {
        bool first = at == text;
        if (*at == '/' && slashAllowed && !first) {
            if (at[-1] == '/') return nullptr;
            at++;
            continue;
        }
        const char* next = at;
        const auto byte = static_cast<uint8_t>(*at);
        const uint32_t kind = byte < 0x80 ? kAsciiIdentifierClasses[byte]
                                          : identifierClassOf(jvm.dc.dcUTF2UnicodeNext(context.ee, &next, false));
        if (!(kind & (first ? kBeginsName : kContinuesName))) return first ? nullptr : at;
        at = byte < 0x80 ? at + 1 : next;
    }
}

bool isWholeText(const char* end) { return end && *end == '\0'; }

bool skipsNameChecks(const ClassFileContext& context) { return context.relaxCheck || context.relaxNames; }

bool hasOneVisibility(uint16_t access) {
    return std::popcount<unsigned>(access & (kAccPublic | kAccPrivate | kAccProtected)) <= 1;
}

bool hasAll(uint16_t access, uint16_t bits) { return (access & bits) == bits; }

bool areLegalMethodModifiers(const ClassBlock& clazz, uint16_t access, const char* name) {
    if (!hasOneVisibility(access)) return false;
    if (clazz.isInterface()) return hasAll(access, kAccAbstract | kAccPublic);
    if (name == jvm.cl.names.init) return !(access & ~(kAccPublic | kAccPrivate | kAccProtected | kAccStrict));
    return !(access & kAccAbstract) || !(access & (kAccPrivate | kAccStatic | kAccFinal | kAccNative));
}

}  // namespace

const char* clSkipFieldType(ClassFileContext& context, const char* text, bool voidAllowed) {
    for (; *text == '['; text++) voidAllowed = false;
    switch (*text) {
        case 'B':
        case 'C':
        case 'D':
        case 'F':
        case 'I':
        case 'J':
        case 'S':
        case 'Z': return text + 1;
        case 'V': return voidAllowed ? text + 1 : nullptr;
        case 'L': {
            const char* end = clSkipJavaName(context, text + 1, true);
            return end && *end == ';' ? end + 1 : nullptr;
        }
        default: return nullptr;
    }
}

void clCheckClassName(ClassFileContext& context, const char* name) {
    if (skipsNameChecks(context)) return;
    const char* end = *name == '[' ? clSkipFieldType(context, name, false) : clSkipJavaName(context, name, true);
    if (!isWholeText(end)) context.clFormatError("Illegal Class name \"%s\"", name);
}

void clCheckFieldName(ClassFileContext& context, const char* name) {
    if (skipsNameChecks(context)) return;
    if (!isWholeText(clSkipJavaName(context, name, false))) context.clFormatError("Illegal Field name \"%s\"", name);
}

void clCheckMethodName(ClassFileContext& context, const char* name) {
    if (skipsNameChecks(context) || name == jvm.cl.names.init || name == jvm.cl.names.clinit) return;
    if (!isWholeText(clSkipJavaName(context, name, false))) context.clFormatError("Illegal Method name \"%s\"", name);
}

void clCheckFieldSignature(ClassFileContext& context, const char* name, const char* signature) {
    if (context.relaxCheck || isWholeText(clSkipFieldType(context, signature, false))) return;
    context.clFormatError("Field \"%s\" has illegal signature \"%s\"", name, signature);
}

void clIllegalMethodSignature(ClassFileContext& context, const char* name, const char* signature) {
    context.clFormatError("Method \"%s\" has illegal signature \"%s\"", name, signature);
}

uint16_t clCheckClassModifiers(ClassFileContext& context, uint16_t access) {
    if (access & kAccInterface) access |= kAccAbstract;
    if (hasAll(access, kAccFinal | kAccAbstract)) context.clFormatError("Illegal class modifiers: 0x%X", access);
    return access;
}

void clCheckFieldModifiers(ClassFileContext& context, uint16_t access) {
    if (context.relaxCheck) return;
    bool legal = context.classBlock->isInterface() ? access == (kAccPublic | kAccStatic | kAccFinal)
                                              : hasOneVisibility(access) && !hasAll(access, kAccFinal | kAccVolatile);
    if (!legal) context.clFormatError("Illegal field modifiers: 0x%X", access);
}

void clCheckMethodModifiers(ClassFileContext& context, uint16_t access, const char* name) {
    if (context.relaxCheck || areLegalMethodModifiers(*context.classBlock, access, name)) return;
    context.clFormatError("Illegal method modifiers: 0x%X", access);
}
