// The two passes over a list of options: first for the system properties, then for everything else.
#include "creation.h"

using namespace ci;

namespace {

// Unlike the options pass, which takes only the last of each, this takes every options file and service text.
int addPropertiesOfTexts(JvmInstance* instance, const JavaVMInitArgs& args, OptionSource source) {
    bool isService = source == OptionSource::Service;
    for (const JavaVMOption& option : optionsOf(args)) {
        const char* text = afterPrefix(option.optionString, isService ? kServiceOption : kOptionsFileOption);
        if (!text) continue;
        if (isService) {
            printVerbose("Found 1.2 Style Option [-Xservice], process this first, jvm pointer = [%p]\n", instance);
        }
        if (int status = ciParsePropertiesText(instance, text, source)) return status;
    }
    return JNI_OK;
}

int addOwnProperties(JvmInstance* instance, const JavaVMInitArgs& args) {
    for (const JavaVMOption& option : optionsOf(args)) {
        const char* property = afterPrefix(option.optionString, "-D");
        if (!property) continue;
        printVerbose("Found 1.2 Style System Property [%s], jvm pointer = [%p]\n", option.optionString, instance);
        if (!instance->ci.ciSetProperty(instance, property, nullptr)) {
            printVerbose("Out of memory occured during parsing, jvm pointer = [%p]\n", instance);
            return JNI_ENOMEM;
        }
    }
    return JNI_OK;
}

template <typename... Values>
int failPass(int status, const char* format, Values... values) {
    TRACE(ciOptionPassFailed, format, status);
    return fail(status, format, values...);
}

}  // namespace

int ciParse12SystemProperties(JvmInstance* instance, JavaVMInitArgs* args) {
    TRACE_CALL(ciParse12SystemProperties, args);
    printVerbose("Parsing 1.2 Style System Properties, jvm pointer = [%p]\n", instance);
    if (!args) return failPass(JNI_ERR, "JVMCI095: JavaVM Init Args is not present, jvm pointer = [%p]\n", instance);
    if (!instance) return failPass(JNI_ERR, "JVMCI097: JVM Instance is not present\n");
    printVerbose("Number of options [%d], jvm pointer = [%p]\n", args->nOptions, instance);

    if (int status = addPropertiesOfTexts(instance, *args, OptionSource::File)) return status;
    if (int status = addPropertiesOfTexts(instance, *args, OptionSource::Service)) return status;
    if (int status = addOwnProperties(instance, *args)) return status;
    printVerbose("Completed Parsing of 1.2 Style System Properties, jvm pointer = [%p]\n", instance);
    return JNI_OK;
}

int ciParseSystemProperties(JvmInstance* instance, JavaVMInitArgs* args) {
    TRACE_CALL(ciParseSystemProperties, args);
    printVerbose("Parsing System Properties, jvm pointer = [%p]\n", instance);
    if (!args) {
        return failPass(JNI_ERR,
                        "JVMCI120: Unable to parse System Properties - no argument supplied, jvm pointer = [%p]\n",
                        instance);
    }
    int status = jvm.ci.ciParse12SystemProperties(instance, args);
    if (status != JNI_OK) failPass(status, "JVMCI121: Unable to parse 1.2 format System Properties - rc=%d\n", status);
    printVerbose("Completed Parsing of System Properties, rc=[%d]\n", status);
    return status;
}

int ciParseJavaOptions(JvmInstance* instance, JavaVMInitArgs* args) {
    TRACE_CALL(ciParseJavaOptions, args);
    printVerbose("Parsing Java Options, jvm pointer = [%p]\n", instance);
    if (!args) {
        return failPass(JNI_EINVAL,
                        "JVMCI122: Unable to parse supplied options - no argument supplied, jvm pointer = [%p]\n",
                        instance);
    }
    int status = jvm.ci.ciParseOptions(instance, args, false);
    if (status == JNI_OK) return status;
    return failPass(status, "JVMCI123: Unable to parse 1.2 format supplied options - rc=%d\n", status);
}
