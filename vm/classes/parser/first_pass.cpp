// The first pass over what follows the header: checks what it can, and counts what the class needs room for.

#include "checks.h"
#include "members.h"

namespace {

constexpr size_t kHandlerBytes = 8;
constexpr size_t kInnerClassBytes = 8;

// Skips an attribute that is a table, and answers the number of entries that it claims.
uint16_t skipTable(ClassFileContext& context, uint32_t length) {
    // The count is only what the table claims. Going back to the start before skipping means that
    // the length alone decides where the next attribute begins, whatever the count says.
    const uint8_t* start = context.position();
    uint16_t count = context.clReadU2();
    context.rewindTo(start);
    context.skip(length);
    return count;
}

void refuseSecond(ClassFileContext& context, bool& seen, const char* attribute) {
    if (seen) context.clFormatError("Multiple %s attributes", attribute);
    seen = true;
}

void countField(ClassFileContext& context, PartCounts& counts) {
    uint16_t access = context.clReadU2() & kFieldAccessMask;
    const char* name = context.clReadUTF8Index();
    const char* signature = context.clReadUTF8Index();
    clCheckFieldModifiers(context, access);
    clCheckFieldName(context, name);
    clCheckFieldSignature(context, name, signature);
    context.clSkipAttributes();
    if (access & kAccStatic) takeStaticWords(counts.staticWords, signature);
}

void countCode(ClassFileContext& context, PartCounts& counts, uint32_t attributeLength) {
    const uint8_t* start = context.position();
    CodeHeader header = CodeHeader::read(context);
    // Code of 5 bytes is counted as 8, after its history map. clReadMethodCode takes the same two
    // sizes, so a change to one must be made to the other.
    counts.codeBytes += header.historyMapSize(context.ee) + header.paddedLength();
    context.skip(header.codeLength);

    uint16_t handlers = context.clReadU2();
    counts.handlers += handlers;
    context.skip(handlers * kHandlerBytes);

    context.readAttributes([&](const char* name, uint32_t length) {
        uint64_t* total = name == jvm.cl.names.lineNumberTable      ? &counts.lineNumbers
                          : name == jvm.cl.names.localVariableTable ? &counts.localVariables
                                                                    : nullptr;
        if (total) *total += skipTable(context, length);
        return total != nullptr;
    });
    if (!context.hasReadExactly(start, attributeLength)) context.clFormatError("Code segment has wrong length");
}

void countMethod(ClassFileContext& context, PartCounts& counts) {
    uint16_t access = context.clReadU2() & kMethodAccessMask;
    const char* name = context.clReadUTF8Index();
    const char* signature = context.clReadUTF8Index();
    if (isClassInitializer(name, signature)) {
        // The file's flags for a class initializer are ignored, so it is neither counted as native
        // nor refused its code. noteSpecialMethod likewise replaces them in the second pass.
        access = 0;
    } else {
        clCheckMethodModifiers(context, access, name);
    }
    // readMethod takes one native entry for each method that passes this test. A trace method
    // keeps its own flags here, so its Code attribute is still accepted and counted, although the
    // second pass leaves it unread.
    if (access & kAccNative || isApplicationTraceMethod(*context.classBlock, name)) counts.nativeMethods++;

    bool hasCode = false;
    bool hasExceptions = false;
    context.readAttributes([&](const char* attribute, uint32_t length) {
        if (attribute == jvm.cl.names.code) {
            if (access & (kAccNative | kAccAbstract))
                context.clFormatError("Code attribute in native or abstract methods");
            refuseSecond(context, hasCode, attribute);
            countCode(context, counts, length);
        } else if (attribute == jvm.cl.names.exceptions) {
            refuseSecond(context, hasExceptions, attribute);
            counts.exceptions += skipTable(context, length);
        } else {
            return false;
        }
        return true;
    });
}

void countClassAttributes(ClassFileContext& context, PartCounts& counts) {
    bool hasInnerClasses = false;
    bool hasSourceDebug = false;
    context.readAttributes([&](const char* name, uint32_t length) {
        if (name == jvm.cl.names.innerClasses) {
            refuseSecond(context, hasInnerClasses, name);
            counts.innerClasses = skipTable(context, length);
            // clReadInnerClasses does not compare the length with what it reads, so the match is
            // made here: 3 entries need 2 + 3 * 8 = 26 bytes.
            if (length != sizeof(uint16_t) + counts.innerClasses * kInnerClassBytes) {
                context.clFormatError("InnerClasses attribute has wrong length");
            }
            return true;
        }
        if (name == jvm.cl.names.sourceDebugExtension) {
            refuseSecond(context, hasSourceDebug, name);
            // Widened first, as a length of 0xFFFFFFFF plus one would wrap to zero in 32 bits. The
            // attribute itself is left unread by answering false.
            counts.sourceDebugBytes = uint64_t{length} + 1;
        }
        return false;
    });
}

}  // namespace

PartCounts clCountClassParts(ClassFileContext& context) {
    const uint8_t* start = context.position();
    PartCounts counts{};

    counts.interfaces = context.clReadU2();
    context.skip(counts.interfaces * sizeof(uint16_t));

    counts.fields = context.clReadU2();
    for (uint32_t field = 0; field < counts.fields; field++) countField(context, counts);
    counts.staticWords = alignUp(counts.staticWords, 2);  // a second bank may follow
    // The total is kept in 16 bits by clAllocClassParts. Being even by now, it can reach 65534 at
    // most; 65535 words have become 65536 and are refused.
    if (counts.staticWords > UINT16_MAX) context.clFormatError("Too many static fields");

    counts.methods = context.clReadU2();
    for (uint32_t method = 0; method < counts.methods; method++) countMethod(context, counts);

    countClassAttributes(context, counts);
    // The second pass reads the same bytes again, from the interface count on.
    context.rewindTo(start);
    return counts;
}
