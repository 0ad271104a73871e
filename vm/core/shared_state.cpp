// The properties and assertion directives that a master machine publishes and its workers take over.
#include "assertions.h"
#include "core/environment.h"
#include "creation.h"

using namespace ci;

namespace {

struct SharedProperty {
    const char* name;
    bool fixedByMaster;
};

constexpr SharedProperty kSharedProperties[] = {
    {"kyx.jvm.shareable.application.class.path", true},
    {"kyx.jvm.trusted.middleware.class.path", true},
    {"java.compiler", false},
};
constexpr size_t kSharedPropertyCount = std::size(kSharedProperties);

int outOfSharedMemory(const char* messageNumber) {
    return fail(0, "%s: Out of Shared Memory on property storage allocation\n", messageNumber);
}

// Shared memory is never given back.
template <typename T>
T* allocateShared(ExecEnv* ee, size_t count = 1) {
    void* block = jvm.st.stSubpoolAlloc(ee, count * sizeof(T), kDefaultSubpoolHandle);
    return static_cast<T*>(block ? memset(block, 0, count * sizeof(T)) : nullptr);
}

char* sharedCopy(ExecEnv* ee, const char* text) {
    char* copy = allocateShared<char>(ee, strlen(text) + 1);
    return copy ? strcpy(copy, text) : nullptr;
}

// Null for any other name, and while no master has published anything.
char** sharedValueOf(const char* name) {
    char** values = jvm.sharedPropertyArea ? jvm.sharedPropertyArea->sharedPropertyValues : nullptr;
    for (size_t row = 0; values && row < kSharedPropertyCount; row++) {
        if (strcmp(kSharedProperties[row].name, name) == 0) return &values[row];
    }
    return nullptr;
}

int publishProperties(ExecEnv* ee) {
    jvm.sharedPropertyArea->sharedPropertyValues = allocateShared<char*>(ee, kSharedPropertyCount);
    if (!jvm.sharedPropertyArea->sharedPropertyValues) return outOfSharedMemory("JVMCI038");
    for (const SharedProperty& property : kSharedProperties) {
        const char* value = ciPropertyValue(property.name);
        if (!value) continue;
        char*& shared = *sharedValueOf(property.name);
        shared = sharedCopy(ee, value);
        if (!shared) return outOfSharedMemory("JVMCI039");
        printVerbose("Found shared property %s='%s'\n", property.name, value);
    }
    const char* compiler = ciEnvironmentValue(EnvironmentVariable::JavaCompiler);
    return !compiler || ciGetSharedProperty(ee, "java.compiler") || ciSetSharedProperty(ee, "java.compiler", compiler);
}

// The copy keeps the order, so that a worker finds the same directive first.
bool publishDirectives(ExecEnv* ee, const AssertionDirective* list, AssertionDirective** end) {
    for (; list; list = list->next) {
        auto* copy = allocateShared<AssertionDirective>(ee);
        if (!copy) return false;
        *copy = {sharedCopy(ee, list->name), list->enabled, nullptr};
        if (!copy->name) return false;
        *std::exchange(end, &copy->next) = copy;
    }
    return true;
}

int publishAssertions(ExecEnv* ee) {
    AssertionSettings& shared = jvm.sharedPropertyArea->sharedAssertions;
    shared = {ciGetUserAssertionDefault(), ciGetSystemAssertionDefault()};
    bool complete = publishDirectives(ee, ciGetClassDirectives(), &shared.classDirectives)
                    && publishDirectives(ee, ciGetPackageDirectives(), &shared.packageDirectives);
    return complete ? 1 : outOfSharedMemory("JVMCI039");
}

int adoptProperties(ExecEnv* ee) {
    for (auto [name, fixedByMaster] : kSharedProperties) {
        if (ciPropertyValue(name)) {
            if (fixedByMaster) return fail(0, "JVMCI040: Cannot configure system property %s in Worker JVM\n", name);
        } else if (const char* value = ciGetSharedProperty(ee, name)) {
            printVerbose("Adding shared property %s='%s'\n", name, value);
            if (!ciSetProperty(&jvm, name, value)) return 0;
        }
    }
    return 1;
}

}  // namespace

const char* ciGetSharedProperty(ExecEnv*, const char* name) {
    TRACE_FUNCTION(ciGetSharedProperty, name);
    char** value = sharedValueOf(name);
    return traced(value ? *value : nullptr);
}

int ciSetSharedProperty(ExecEnv* ee, const char* name, const char* value) {
    TRACE_FUNCTION(ciSetSharedProperty, name, value);
    char** shared = sharedValueOf(name);
    if (!shared) return traced(0);
    char* copy = sharedCopy(ee, value);
    if (!copy) return traced(outOfSharedMemory("JVMCI092"));
    *shared = copy;
    return traced(1);
}

int initSharedSystemProperties(ExecEnv* ee) {
    TRACE_FUNCTION(initSharedSystemProperties, jvm.mode);
    printVerbose("Entering initSharedSystemProperties()\n");
    int result = 1;
    if (jvm.mode == InstanceMode::Master) result = publishProperties(ee) && publishAssertions(ee);
    if (jvm.mode == InstanceMode::Worker) result = adoptProperties(ee);
    printVerbose("Exiting initSharedSystemProperties()\n");
    fflush(stderr);
    return traced(result);
}
