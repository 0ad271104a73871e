// What both passes must work out alike about fields and methods.
#pragma once

#include <cstring>

#include "context.h"
#include "instance.h"
#include "support/basics.h"

inline bool isTwoWordType(char type) { return type == 'J' || type == 'D'; }

// Takes the words of one static field from `used`, and answers the first. Two-word fields are aligned, so that a
// volatile one can be moved whole.
inline uint64_t takeStaticWords(uint64_t& used, const char* signature) {
    size_t words = isTwoWordType(*signature) ? 2 : 1;
    used = alignUp(used, words) + words;
    return used - words;
}

inline bool isClassInitializer(const char* name, const char* signature) {
    return name == jvm.cl.names.clinit && signature == jvm.cl.names.returnsVoid;
}

// Under application trace these methods lose their Java bodies to natives of the diagnostics component.
inline bool isApplicationTraceMethod(const ClassBlock& clazz, const char* name) {
    return jvm.dg.applicationTraceOn && clazz.name == jvm.cl.names.traceClass
           && (std::strcmp(name, "trace") == 0 || std::strcmp(name, "registerApplication") == 0);
}

// The start of a Code attribute.
struct CodeHeader {
    uint16_t maxStack;
    uint16_t maxLocals;
    uint16_t codeLength;

    static CodeHeader read(ClassFileContext& context) {
        bool narrow = context.classBlock->majorVersion == 45 && context.classBlock->minorVersion < 3;
        uint16_t maxStack = narrow ? context.clReadU1() : context.clReadU2();
        uint16_t maxLocals = narrow ? context.clReadU1() : context.clReadU2();
        uint32_t length = narrow ? context.clReadU2() : context.clReadU4();
        if (length > UINT16_MAX) context.clFormatError("Code of a method longer than 65535 bytes");
        return {maxStack, maxLocals, static_cast<uint16_t>(length)};
    }

    // The interpreter finds the branch history just before the code, and aligns the operands of a switch by address.
    size_t historyMapSize(ExecEnv* ee) const {
        return jvm.xe.mmiHistoryMapSize ? alignUp(jvm.xe.mmiHistoryMapSize(ee, codeLength), 4) : 0;
    }
    size_t paddedLength() const { return alignUp<size_t>(codeLength, 4); }
};
