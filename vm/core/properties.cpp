// The system property table. Only the creating thread changes it, and it is gone when creation ends.
#include "creation.h"

using namespace ci;

struct PropertyEntry {
    PropertyEntry* next;
    char* key;
    char* value;
};

namespace {

PropertyEntry* firstProperty = nullptr;
PropertyEntry** endOfTable = &firstProperty;

}  // namespace

int ciSetProperty(JvmInstance* instance, const char* text, const char* value) {
    TRACE_FUNCTION(ciSetProperty, text, value);
    VM_ASSERT(text != nullptr);
    printVerbose("Setting property [%s]\n", text);
    if (!instance) return fail(0, "JVM Instance is not present\n");
    auto entry = HostPtr<PropertyEntry>::zeroed();
    if (!entry) return fail(0, "JVMCI102: Out of Memory on property storage allocation\n");

    std::string_view rest = text;
    HostPtr<char> ownKey(concatenate(value ? rest : takeUntil(rest, '=')));
    HostPtr<char> ownValue(concatenate(value ? value : rest));
    if (!ownKey || !ownValue) return fail(0, "JVMCI103: Out of Memory on property add\n");

    *entry = {nullptr, ownKey.release(), ownValue.release()};
    *endOfTable = entry.get();
    endOfTable = &entry.release()->next;
    printVerbose("Added property [%s]\n", text);
    return traced(1);
}

int deletePropertyTable(JvmInstance*) {
    TRACE_FUNCTION(deletePropertyTable);
    printVerbose("deletePropertyTable()\n");
    while (PropertyEntry* entry = firstProperty) {
        firstProperty = entry->next;
        sysFree(entry->key);
        sysFree(entry->value);
        sysFree(entry);
    }
    endOfTable = &firstProperty;
    return traced(1);
}

PropertyEntry* ciFindProperty(JvmInstance*, const char* key) {
    TRACE_FUNCTION(ciFindProperty, key);
    PropertyEntry* entry = key ? firstProperty : nullptr;
    while (entry && strcmp(entry->key, key) != 0) entry = entry->next;
    return traced(entry);
}

PropertyEntry* ciGetFirstProperty(JvmInstance*) {
    TRACE_FUNCTION(ciGetFirstProperty);
    return traced(firstProperty);
}

PropertyEntry* ciGetNextProperty(JvmInstance*, PropertyEntry* entry) {
    TRACE_FUNCTION(ciGetNextProperty, entry);
    return traced(entry ? entry->next : nullptr);
}

const char* ciGetPropertyKey(JvmInstance*, PropertyEntry* entry) {
    TRACE_FUNCTION(ciGetPropertyKey, entry);
    return traced(entry ? entry->key : nullptr);
}

const char* ciGetPropertyValue(JvmInstance*, PropertyEntry* entry) {
    TRACE_FUNCTION(ciGetPropertyValue, entry);
    return traced(entry ? entry->value : nullptr);
}

int ciGetIntProperty(JvmInstance*, PropertyEntry* entry) {
    TRACE_FUNCTION(ciGetIntProperty, entry);
    return traced(entry ? strtol(entry->value, nullptr, 10) : 0);
}

int ciTestProperty(JvmInstance* instance, const char* key, const char* value) {
    TRACE_FUNCTION(ciTestProperty, key, value);
    PropertyEntry* entry = ciFindProperty(instance, key);
    return traced(entry && value && strcmp(entry->value, value) == 0);
}

const char* ciPropertyValue(const char* key) {
    return jvm.ci.ciGetPropertyValue(&jvm, jvm.ci.ciFindProperty(&jvm, key));
}
