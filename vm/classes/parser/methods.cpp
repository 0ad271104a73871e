// Methods, with their code and its tables.

#include <algorithm>
#include <cstring>

#include "checks.h"
#include "engine/opcodes.h"
#include "members.h"
#include "parts.h"
#include "support/ordering.h"

namespace {

constexpr size_t kMaxArgumentWords = 255;

// Answers Reference for any letter not listed, so classes (L) and arrays ([) look alike in a terse
// signature.
TerseCode terseCodeOf(char type) {
    switch (type) {
        case 'J': return TerseCode::Long;
        case 'D': return TerseCode::Double;
        case 'Z': return TerseCode::Boolean;
        case 'B': return TerseCode::Byte;
        case 'S': return TerseCode::Short;
        case 'C': return TerseCode::Char;
        case 'I': return TerseCode::Int;
        case 'F': return TerseCode::Float;
        case 'V': return TerseCode::Void;
        default: return TerseCode::Reference;
    }
}

// Builds the terse form and the argument size in one walk over the signature. An instance method
// (IJ)V gives Int, Long, End, Void and 1 + 1 + 2 = 4 words. The static flag must be settled before
// this call, since it decides whether the receiver takes a word.
void clReadMethodSignature(ClassFileContext& context, MethodBlock& method) {
    // An argument takes at least one word, so there are 255 codes at most, then End and the return
    // type. The limit is tested before a code is stored, which keeps length inside the array.
    TerseCode terse[kMaxArgumentWords + 2];
    size_t length = 0;
    size_t words = method.isStatic() ? 0 : 1;
    char returnType = clCheckMethodSignature(context, method.name, method.signature, [&](char type) {
        words += isTwoWordType(type) ? 2 : 1;
        if (words > kMaxArgumentWords) context.clFormatError("Too many arguments in signature");
        terse[length++] = terseCodeOf(type);
    });
    terse[length++] = TerseCode::End;
    terse[length++] = terseCodeOf(returnType);

    method.terseSignature =
        reinterpret_cast<TerseSignature>(context.intern({reinterpret_cast<uint8_t*>(terse), length}));
    method.argsSize = static_cast<uint16_t>(words);
    method.returnKind = xeGetReturnKind(context.ee, returnType);
}

// A method's tables of one kind follow each other in their part, and so join into one.
template <typename Entry>
std::span<Entry> extendTable(ClassFileContext& context, Part<Entry>& part, Entry*& table, uint32_t& count) {
    // Works as long as a method's attributes are all read before the next method takes from the
    // part. Tables of 3 and 2 entries give one table of 5, while the span answered covers just the
    // new ones.
    std::span<Entry> entries = part.takeCounted(context);
    if (!table) table = entries.data();
    count += entries.size();
    return entries;
}

void clReadLineNumbers(ClassFileContext& context, ClassParts& parts, MethodBlock& method, uint32_t length) {
    const uint8_t* start = context.position();
    for (LineNumberEntry& entry : extendTable(context, parts.lineNumbers, method.lineNumbers, method.lineNumberCount)) {
        // Braces fix the order of the reads from left to right; as arguments of a function call
        // they could be read in either order.
        entry = {context.clReadU2(), context.clReadU2()};
        if (entry.startPc >= method.codeLength) context.clFormatError("Invalid pc in line number table");
    }
    if (!context.hasReadExactly(start, length)) context.clFormatError("Line number table has wrong length");
}

void clSortLineNumbers(MethodBlock& method) {
    // Runs once the tables have been joined, because each may be in order while the whole is not.
    // Entries already in order are left as they are; otherwise those with an equal pc may change
    // places, as the sort is not stable.
    std::span lines(method.lineNumbers, method.lineNumberCount);
    if (!std::ranges::is_sorted(lines, {}, &LineNumberEntry::startPc)) {
        std::ranges::sort(lines, {}, &LineNumberEntry::startPc);
    }
}

void clReadLocalVariables(ClassFileContext& context, ClassParts& parts, MethodBlock& method, uint32_t length) {
    const uint8_t* start = context.position();
    for (LocalVariableEntry& entry :
         extendTable(context, parts.localVariables, method.localVariables, method.localVariableCount)) {
        entry = {context.clReadU2(), context.clReadU2(), context.clReadU2(), context.clReadU2(), context.clReadU2()};
        // The sum is worked out as int and can't wrap at 16 bits. In code of 10 bytes, start 4
        // with length 6 passes and length 7 fails; start 10 fails even with length 0.
        if (entry.startPc >= method.codeLength || entry.startPc + entry.length > method.codeLength) {
            context.clFormatError("Invalid start_pc/length in local var table");
        }
        const char* name = context.clGetUTF8Entry(entry.nameIndex);
        const char* signature = context.clGetUTF8Entry(entry.signatureIndex);
        clCheckFieldName(context, name);
        clCheckFieldSignature(context, name, signature);
    }
    if (!context.hasReadExactly(start, length)) context.clFormatError("Local variables table has wrong length");
}

void readHandlers(ClassFileContext& context, ClassParts& parts, MethodBlock& method) {
    std::span<ExceptionHandlerEntry> handlers = parts.handlers.takeCounted(context);
    for (ExceptionHandlerEntry& handler : handlers) {
        handler = {.startPc = context.clReadU2(),
                   .endPc = context.clReadU2(),
                   .handlerPc = context.clReadU2(),
                   .catchType = context.clReadU2()};
    }
    // An empty span still points into the part, where the next method's handlers may begin, so it
    // is stored as null.
    method.handlers = handlers.empty() ? nullptr : handlers.data();
    // The count goes last, with release order, so a thread that acquires it also sees the table.
    storeRelease(method.handlerCount, static_cast<uint16_t>(handlers.size()));
}

void clReadMethodCode(ClassFileContext& context, ClassParts& parts, MethodBlock& method) {
    CodeHeader header = CodeHeader::read(context);
    // Needs argsSize, so clReadMethodSignature must have run.
    if (header.maxLocals < method.argsSize) context.clFormatError("Arguments can't fit into locals");
    method.maxStack = header.maxStack;
    method.maxLocals = header.maxLocals;
    method.codeLength = header.codeLength;

    // The span is dropped: taking it just moves the part on, so that the map's room ends where the
    // code begins. Nothing may be taken from this part between the two calls.
    parts.code.take(context, header.historyMapSize(context.ee));
    method.code = parts.code.take(context, header.paddedLength()).data();
    // One call: std::ranges::copy takes the bytes of a span one at a time.
    std::memcpy(method.code, context.clReadBytes(header.codeLength).data(), header.codeLength);

    readHandlers(context, parts, method);
    context.readAttributes([&](const char* name, uint32_t length) {
        if (name == jvm.cl.names.lineNumberTable) {
            clReadLineNumbers(context, parts, method, length);
        } else if (name == jvm.cl.names.localVariableTable) {
            clReadLocalVariables(context, parts, method, length);
        } else {
            return false;
        }
        return true;
    });
    clSortLineNumbers(method);
}

void clReadExceptions(ClassFileContext& context, ClassParts& parts, MethodBlock& method, uint32_t length) {
    const uint8_t* start = context.position();
    std::span<uint16_t> indexes = parts.exceptions.takeCounted(context);
    for (uint16_t& index : indexes) {
        index = context.clReadU2();
        context.clGetClassEntryName(index);
    }
    if (!context.hasReadExactly(start, length)) context.clFormatError("Exceptions attribute has wrong length");
    method.exceptions = indexes.empty() ? nullptr : indexes.data();
    method.exceptionCount = static_cast<uint16_t>(indexes.size());
}

void readMethodAttributes(ClassFileContext& context, ClassParts& parts, MethodBlock& method) {
    context.readAttributes([&](const char* name, uint32_t length) {
        // The first pass refuses Code in methods declared native or abstract, so what is passed
        // over here is the Java body of an application trace method, which readMethod has made
        // native.
        if (name == jvm.cl.names.code && !method.isNative() && !method.isAbstract()) {
            clReadMethodCode(context, parts, method);
        } else if (name == jvm.cl.names.exceptions) {
            clReadExceptions(context, parts, method, length);
        } else {
            return false;
        }
        return true;
    });
}

bool is(const MethodBlock& method, const char* name, const char* signature) {
    return method.name == name && method.signature == signature;
}

void noteResetHook(ExecEnv* ee, ClassBlock& clazz, MethodBlock& method) {
    const WellKnownNames& names = jvm.cl.names;
    MethodBlock** hook = is(method, names.reinitialize, names.returnsVoid) ? &clazz.reinitMethod
                         : is(method, names.tidyUp, names.returnsBoolean)  ? &clazz.tidyUpMethod
                                                                           : nullptr;
    if (!hook || !method.isStatic() || clazz.heapKind == LoaderShadowKind::Application || !jvm.xm.xmIsResettable(ee)) {
        return;
    }
    *hook = &method;
    clazz.addFlags(ClassBlock::kHasResetHook);
}

void noteSpecialMethod(ExecEnv* ee, ClassBlock& clazz, MethodBlock& method) {
    if (is(method, jvm.cl.names.getExcludedFields, jvm.cl.names.returnsString)) clazz.hasExcludedFields = 1;
    if (isClassInitializer(method.name, method.signature)) {
        // Replaces whatever the file says. It must be done before clReadMethodSignature, which
        // would otherwise count a receiver for an initializer not marked static.
        method.access = kAccStatic;
        clazz.clinit = &method;
        if (clazz.heapKind == LoaderShadowKind::System) method.kind = LoaderShadowKind::Middleware;
    } else {
        noteResetHook(ee, clazz, method);
    }
}

// A finalizer that only returns still hides an inherited one.
void noteFinalizer(ClassBlock& clazz, MethodBlock& method) {
    if (!is(method, jvm.cl.names.finalize, jvm.cl.names.finalizeSignature) || !clazz.superName) return;
    // Must follow readMethodAttributes, which fills in the code. The length is tested first, so
    // code[0] is read only where there is exactly one byte.
    bool trivial = method.codeLength == 1 && method.code[0] == static_cast<uint8_t>(Opcode::return_);
    clazz.finalizer = trivial ? nullptr : &method;
    clazz.addFlags(ClassBlock::kDeclaresFinalizer);
}

void readMethod(ClassFileContext& context, ClassParts& parts, MethodBlock& method) {
    ClassBlock& clazz = *context.classBlock;
    method.clazz = &clazz;
    method.access = context.clReadU2() & kMethodAccessMask;
    method.name = context.clReadUTF8Index();
    method.signature = context.clReadUTF8Index();
    // The search runs from clazz.methods up to this very element, so method must lie in that
    // array.
    if (repeatsEarlierMember(clazz.methods, method)) context.clFormatError("Repetitive method name/signature");

    if (isApplicationTraceMethod(clazz, method.name)) method.access |= kAccNative;
    if (clazz.hasFlag(ClassBlock::kTrusted)) method.internalFlags = MethodBlock::kTrusted;
    method.kind = clazz.contextKind;
    // Comes after the kind is set, because it may override it for a class initializer.
    noteSpecialMethod(context.ee, clazz, method);
    if (method.isNative()) {
        // The index is the distance from the class's first native entry, so native methods are
        // numbered 0, 1, 2 in file order.
        method.nativeIndex = static_cast<uint16_t>(parts.natives.take(context, 1).data() - clazz.context.nativeEntries);
    }

    clCheckMethodName(context, method.name);
    clReadMethodSignature(context, method);
    readMethodAttributes(context, parts, method);
    noteFinalizer(clazz, method);
    xeSetInvoker(context.ee, &method, InvokerReason::MethodCreated, nullptr);
}

}  // namespace

void clReadMethods(ClassFileContext& context, ClassParts& parts) {
    ClassBlock* clazz = context.classBlock;
    std::span<MethodBlock> methods = parts.methods.takeCounted(context);
    // readMethod looks for repeats through clazz->methods, so the array is attached before the
    // loop.
    clazz->methods = methods.data();
    storeRelease(clazz->methodCount, static_cast<uint16_t>(methods.size()));
    for (MethodBlock& method : methods) readMethod(context, parts, method);
    if (jvm.dg.markNewClasses) jvm.dg.dgSetClassMethodFlags(context.ee, clazz);
}
