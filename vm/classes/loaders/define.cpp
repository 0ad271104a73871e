// From the bytes of a class file to a class that its loader knows.
#include "diagnostics/tool_events.h"
#include "loaders/loader_cache.h"
#include "parser/parser.h"
#include "support/host_memory.h"

namespace {

constexpr size_t kNameBufferSize = 256;

// Where the domain's code came from, as a text inside a Java array; or null. Raises nothing.
const char* clGetCodeSourceLocation(ExecEnv* ee, Object* domain) {
    static constexpr NameAndSignature kGetters[] = {
        {"getCodeSource", "()Ljava/security/CodeSource;"},
        {"getLocation", "()Ljava/net/URL;"},
        {"toString", "()Ljava/lang/String;"},
    };
    Object* object = domain;
    for (auto [name, signature] : kGetters) {
        if (object) object = pointerTo<Object>(jvm.xe.xeRunDynamicMethod(ee, object, name, signature));
    }
    const char* location = object ? jvm.dc.dcJavaString2NewCString(ee, object) : nullptr;
    if (!location) ee->exceptionPending = 0;
    return location;
}

void printLoaded(ExecEnv* ee, ClassBlock* clazz, Object* domain, const char* source) {
    char name[kNameBufferSize];
    clClassName2String(ee, clazz->name, name, sizeof(name));
    if (!source && domain) source = clGetCodeSourceLocation(ee, domain);
    if (source) {
        jio_fprintf(stderr, "[Loaded %s from %s]\n", name, source);
    } else {
        jio_fprintf(stderr, "[Loaded %s]\n", name);
    }
    keepAlive(source);
}

// A class without its supertypes was never handed to anybody. Withdrawing it lets the next attempt meet the real
// obstacle again, where it would otherwise be refused as a redefinition until the collector had unloaded the class.
ClassBlock* linkOrWithdraw(ExecEnv* ee, ClassBlock* clazz) {
    if (clEnsureLinked(ee, clazz)) return clazz;
    if (!clazz->isShared()) {
        clazz->addFlags(ClassBlock::kWithdrawn);
        clRemoveFromLoaderCache(ee, clazz);
    }
    return clRaiseNoClassDefFound(ee, clazz->name);
}

ClassBlock* defineAndRegister(ExecEnv* ee, const ClassDefinition& definition) {
    ClassBlock* clazz = clDefineClassFromBytes(ee, definition);
    if (!clazz) return nullptr;

    // A shared class may be another machine's work, whose mirror here has neither of these yet.
    ClassContext& context = contextOf(ee, clazz);
    storeClassReference(ee, clazz, context.protectionDomain, definition.protectionDomain);
    storeClassReference(ee, clazz, context.definerData, definition.definerData);

    if (!clRegisterClassWithLoader(ee, definition.shadow, linkOrWithdraw(ee, clazz))) return nullptr;
    addContextState(ee, clazz, ClassContext::kRegistered);
    return clazz;
}

}  // namespace

ClassBlock* clDefineClassFromBytes(ExecEnv* ee, ClassDefinition definition) {
    TRACE_CALL(clDefineClassFromBytes, definition.expectedName, definition.bytes.size(), definition.shadow);
    HostPtr<uint8_t> replacement;
    if (jvmpiWants(JvmpiEvent::ClassLoadHook)) {
        const uint8_t* start = definition.bytes.data();
        const uint8_t* end = start + definition.bytes.size();
        jvmpi_load_class_hook(&start, &end, hpi.memory->sysMalloc);
        if (!start) return clRaiseOutOfMemory(ee, "JVMCL016:OutOfMemoryError, jvmpi_load_class_hook returned NULL pointer");
        if (start != definition.bytes.data()) replacement.reset(const_cast<uint8_t*>(start));
        definition.bytes = {start, end};
    }
    return clParseClassFile(ee, definition);
}

ClassBlock* clAddLoadedClass(ExecEnv* ee, LoaderShadow* shadow, ClassBlock* clazz, Object* domain, const char* source) {
    TRACE_CALL(clAddLoadedClass, shadow, clazz->name, source);
    if (!clData.bootstrapping && !clGetClassNameString(ee, clazz)) return nullptr;
    if (!clRecordDefinedClass(ee, clazz, shadow, domain)) return nullptr;
    shadow->loadedClasses++;

    if (vmOptions.verboseClass) printLoaded(ee, clazz, domain, source);
    if (jvmpiWants(JvmpiEvent::ClassLoad)) jvmpiPostClassLoad(clazz);
    if (jvmmiWants(JvmmiEventKind::ClassLoad)) jvmmiPostClassLoad(ee, clazz);
    if (vmOptions.debugMode) jvmdiPostClassLoad(ee, clazz);
    return clazz;
}

ClassBlock* clDefineClass(ExecEnv* ee, const char* name, Object* nameString, Object* loader, const uint8_t* bytes,
                          size_t length, Object* domain, Object* signers, Object* domainBytes,
                          bool alternativeAllocator) {
    TRACE_CALL(clDefineClass, name, nameString, loader, length);
    LoaderLock lock(ee, loader);
    LoaderShadow* shadow = clRequireShadow(ee, loader);
    if (!shadow) return nullptr;

    // The name is only compared, and not interned: a text that no class owns would never be freed.
    HostPtr<char> convertedName;
    if (!name && nameString) {
        convertedName.reset(jvm.dc.dcJavaString2ClassName(ee, nameString, nullptr, 0));
        if (!convertedName) return clRaiseNoClassDefFound(ee, "bad class name");
        name = convertedName.get();
    }
    return defineAndRegister(ee, {.bytes = {bytes, length},
                                  .shadow = shadow,
                                  .expectedName = name,
                                  .javaName = nameString,
                                  .protectionDomain = domain,
                                  .definerData = signers,
                                  .definerData2 = domainBytes,
                                  .alternativeAllocator = alternativeAllocator});
}

void clUnregisterNatives(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clUnregisterNatives, clazz->name);
    for (MethodBlock& method : clazz->declaredMethods()) {
        if (!method.isNative()) continue;
        nativeEntryOf(ee, &method).code = nullptr;
        jvm.xe.xeSetInvoker(ee, &method, InvokerReason::NativeRegistered, nullptr);
    }
}
