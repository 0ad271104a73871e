// What the files of the core interface share.
#pragma once

#include <span>

#include "instance.h"
#include "text.h"
#include "trace/core.h"

namespace ci {

// -Dkyx.ci.verbose: start-up tells what it does.
inline bool verbose = false;

// Both print on standard error.
[[gnu::format(printf, 1, 2)]] int printError(const char* format, ...);
[[gnu::format(printf, 1, 2)]] int printVerbose(const char* format, ...);

// Prints an error and answers `result`.
template <typename Result, typename... Values>
Result fail(Result result, const char* format, Values... values) {
    printError(format, values...);
    return result;
}

// An option's text may be null: the option parser refuses that, and every scan before it must pass over it.
inline std::span<JavaVMOption> optionsOf(const JavaVMInitArgs& args) {
    if (!args.options || args.nOptions <= 0) return {};
    return {args.options, static_cast<size_t>(args.nOptions)};
}

// The options that steer the loading of the core and the host libraries count only in version 1.2 arguments.
inline std::span<JavaVMOption> earlyOptionsOf(const JavaVMInitArgs& args) {
    return args.version == JNI_VERSION_1_2 ? optionsOf(args) : std::span<JavaVMOption>();
}

inline bool isOption(const JavaVMOption& option, const char* text) {
    return option.optionString && std::strcmp(option.optionString, text) == 0;
}

// How far creation has come. An attempt that fails before the main thread exists may be repeated.
struct Progress {
    bool attempted;
    bool diagnosticsStarted;
    bool hostLoaded;
    bool mainThreadExists;
};
inline Progress creation = {};

// The pieces of the boot class path, in their order. Each is null or host memory, and carries its own separators.
inline char* bootClassPathPrepend = nullptr;  // -Xbootclasspath/p:, each addition followed by a separator
inline char* bootClassPathMiddle = nullptr;   // kyx.jvm.bootclasspath or the bootclass.path file
inline char* bootClassPathReplace = nullptr;  // -Xbootclasspath:, in place of the built-in archives
inline char* bootClassPathAppend = nullptr;   // -Xbootclasspath/a:, each addition preceded by a separator

// Each forgets what the options of a failed attempt have left.
void forgetBootClassPathPieces();
void forgetRunLibraries();
void forgetAssertionDirectives();
void forgetParsedOptions();

// Runs the library's JNI_OnLoad and stores the version that it asks for; false when it has none.
bool runLoadHook(JNIEnv* env, void* library, jint* version);
void runUnloadHook(JNIEnv* env, void* library);

constexpr size_t kLoaderErrorSize = 512;

}  // namespace ci

// Start-up

int ciCreateJVM(JavaVMInitArgs* args);
JvmInstance* ciInitInstanceBlock();
int ciLoadCoreInterface(JvmInstance** instance, JavaVMInitArgs* args);
int ciLoadCompanionLibraries();
int ciLoadVhalLibrary();
int BuildInitSysclasspath(JvmInstance* instance);

// Option sources

constexpr std::string_view kOptionsFileOption = "-Xoptionsfile=";
constexpr std::string_view kServiceOption = "-Xservice=";

enum class OptionSource { File, Service };

// Replaces the path in each -Xoptionsfile= option by the options that the file holds.
int ciReadOptionsFiles(JavaVMInitArgs& args);
int ciParsePropertiesText(JvmInstance* instance, const char* text, OptionSource source);
int ciParseOptionsText(JvmInstance* instance, const char* text, OptionSource source);

bool ciAddRunLibrary(std::string_view name, const char* options);
