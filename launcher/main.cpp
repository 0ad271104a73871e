// The java command. It knows the machine only by the invocation interface and JNI, so it also shows how to embed it:
// load the library, create the machine, call into Java, detach, and wait for the remaining threads.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "command_line.h"
#include "jvm.h"
#include "machine_library.h"
#include "program.h"

namespace {

using Action = CommandLine::Action;

template <typename Function>
Function* loadFromMachine(const char* name, int argumentBytes) {
    return reinterpret_cast<Function*>(findMachineEntry(name, argumentBytes));
}

// For the machine's dumps.
void publishCommandLine(std::span<char*> words) {
    std::string text;
    for (const char* word : words) text.append(text.empty() ? "" : " ").append(word);
    setEnvironmentVariable("KYX_JAVA_COMMAND_LINE", text.c_str());
}

bool printExtraHelp() {
    auto* print = loadFromMachine<decltype(GetXUsage)>("GetXUsage", sizeof(const char*));
    return print && print(nullptr) == 0;
}

bool createMachine(CommandLine& line, JavaVM*& vm, JNIEnv*& env) {
    auto* create = loadFromMachine<decltype(JNI_CreateJavaVM)>("JNI_CreateJavaVM", 3 * sizeof(void*));
    if (!create) return false;
    std::vector<JavaVMOption> options;  // the machine may rewrite entries
    for (std::string& option : line.machineOptions) options.push_back({option.data(), nullptr});
    // With a later version the machine would leave the options out of its dumps.
    JavaVMInitArgs arguments{JNI_VERSION_1_2, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
    if (create(&vm, reinterpret_cast<void**>(&env), &arguments) == JNI_OK) return true;
    fputs("Could not create the Java virtual machine.\n", stderr);
    return false;
}

bool runMachine(CommandLine& line) {
    JavaVM* vm;
    JNIEnv* env;
    if (!createMachine(line, vm, env)) return false;
    bool onlyVersion = line.action == Action::PrintVersion;
    bool succeeded = !(onlyVersion || line.showVersion) || printVersion(env);
    if (succeeded && !onlyVersion) succeeded = runProgram(env, line);

    // Detaching ends the main thread like any other: a pending exception goes to its group, and joiners wake up.
    vm->DetachCurrentThread();
    // This waits for the other user threads and runs the shutdown hooks. It answers -1 even when all went well.
    vm->DestroyJavaVM();
    return succeeded;
}

bool isInMachineSet(const CommandLine& line) {
    return std::ranges::any_of(line.machineOptions, [](const std::string& option) {
        return option == "-Xjvmset" || option.starts_with("-Xjvmset:");
    });
}

bool perform(CommandLine& line) {
    switch (line.action) {
        case Action::PrintHelp: return fputs(kUsage, stdout) >= 0;
        case Action::PrintExtraHelp: return printExtraHelp();
        default: return runMachine(line);
    }
}

}  // namespace

int main(int argc, char** argv) {
    shareOneAllocationArena();
    std::span words(argv, argc);
    std::optional<CommandLine> line = parseCommandLine(words.subspan(words.empty() ? 0 : 1));
    if (!line) return EXIT_FAILURE;
    if (isInMachineSet(*line)) loadLibrariesAtFixedAddresses(argv);
    publishCommandLine(words);
    return perform(*line) ? EXIT_SUCCESS : EXIT_FAILURE;
}
