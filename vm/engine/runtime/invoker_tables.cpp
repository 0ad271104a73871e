// The two sorted tables that lead from a terse signature to the entry stub of its custom invoker.

#include <algorithm>
#include <cstring>

#include "engine/native_invokers.h"
#include "engine_services.h"
#include "platform/host.h"

struct InvokerTableEntry {
    const char* key;  // a terse signature
    const void* stub;
};

namespace {

// No key is nearly this long.
constexpr size_t kKeySize = 32;

// Negative, 0 or positive, as the keys' bytes compare without sign.
int xeCompareInvokerKeys(const InvokerTableEntry& a, const InvokerTableEntry& b) { return std::strcmp(a.key, b.key); }

bool keyPrecedes(const InvokerTableEntry& a, const InvokerTableEntry& b) { return xeCompareInvokerKeys(a, b) < 0; }

// Without memory there is no table, and every native method gets the generic invoker.
InvokerTableEntry* xeSortInvokerTable(const void* NativeEntryStub::*entry) {
    auto* table = static_cast<InvokerTableEntry*>(sysMalloc(kNativeEntryStubCount * sizeof(InvokerTableEntry)));
    if (!table) return nullptr;
    for (int i = 0; i < kNativeEntryStubCount; i++) {
        table[i] = {reinterpret_cast<const char*>(kCustomNativeShapes[i].signature), mmiInvokers.nativeStubs[i].*entry};
    }
    std::sort(table, table + kNativeEntryStubCount, keyPrecedes);
    return table;
}

// Every parameter narrower than an int travels in a word as an int does. Results do not: they must be extended.
bool makeKey(ExecEnv* ee, TerseSignature code, char (&key)[kKeySize]) {
    constexpr size_t kEndingSize = 3;  // the end code, the return code and the terminator
    size_t length = 0;
    for (; *code != TerseCode::End; code++) {
        if (*code < TerseCode::Reference || *code > TerseCode::Float) {
            xmPanic(ee, kPanicFatal, "Unrecognised JNI terse method signature");
        }
        if (length == kKeySize - kEndingSize) return false;
        const bool isNarrow = *code >= TerseCode::Boolean && *code <= TerseCode::Char;
        key[length++] = static_cast<char>(isNarrow ? TerseCode::Int : *code);
    }
    key[length++] = static_cast<char>(code[0]);
    key[length++] = static_cast<char>(code[1]);
    key[length] = '\0';
    return true;
}

}  // namespace

void xeInitDirectInvokerTable(InvokerTableEntry** table) { *table = xeSortInvokerTable(&NativeEntryStub::direct); }

void mmiInitSelectInvokers(InvokerTableEntry** table) { *table = xeSortInvokerTable(&NativeEntryStub::select); }

const void* xeFindInvokerBySignature(ExecEnv* ee, TerseSignature signature, size_t count,
                                     const InvokerTableEntry* table) {
    char key[kKeySize];
    if (!makeKey(ee, signature, key) || !table) return nullptr;
    const auto [match, end] = std::equal_range(table, table + count, InvokerTableEntry{key}, keyPrecedes);
    return match != end ? match->stub : nullptr;
}

const void* xeFindDirectInvoker(ExecEnv* ee, TerseSignature signature) {
    return xeFindInvokerBySignature(ee, signature, kNativeEntryStubCount, xeData.directInvokers);
}

const void* mmiSelectNativeInvoker(ExecEnv* ee, MethodBlock* method, bool select) {
    TRACE_CALL(mmiSelectNativeInvoker, method->name, select);
    if (!select) return xeFindDirectInvoker(ee, method->terseSignature);
    return xeFindInvokerBySignature(ee, method->terseSignature, kNativeEntryStubCount, xeData.selectInvokers);
}
