// The command line of the compiler.
#include <pthread.h>
#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>  // after windows.h, on which it depends
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "compiler.h"
#include "support/diagnostics.h"
#include "support/encodings.h"
#include "support/files.h"

namespace javac {
namespace {

// Turns the command line into an Options value, runs the compiler with it and reports the outcome
// as the exit status. Both forms of main drop the program's name and hand the rest to
// runOnLargeStack, which has a thread call run, and run parses and compiles. In parseOptions,
// argument files are expanded, a table maps option names to handlers that fill a CommandLine, and
// the paths are joined once the last option has been read. Usage errors travel as FatalError up to
// run, which prints them.
constexpr int kSuccess = 0;
constexpr int kFailure = 1;

constexpr std::string_view kUsage = R"(Usage: javac [OPTION...] FILE... [@ARGFILE...]
  -d DIR              write the class files under DIR, not beside their sources
  -cp PATH            directories and archives with compiled classes, separated by ':' (also -classpath;
                      the default is $CLASSPATH, or else the current directory)
  -sourcepath PATH    where the sources of classes that no class file holds are found (default: the class path)
  -bootclasspath PATH the classes of the platform, in place of the home's core.jar
  -extdirs DIRS       directories whose archives follow the platform's classes (default: the home's lib/ext)
  -encoding NAME      the encoding of the source files (default: UTF-8)
  -source RELEASE     the language of 1.2, 1.3 (where assert is a name) or 1.4 (the default)
  -target RELEASE     class files for 1.1 (45.3), 1.2 (46.0), 1.3 (47.0) or 1.4 (48.0, the default)
  -g                  write line numbers, local variables and the source file's name
  -g:none             write no debugging information
  -g:LIST             write those of lines, vars and source that the list names, separated by ','
  -nowarn             show no warnings
  -deprecation        show each use of a deprecated class or member, not only the files that have one
  -O                  accepted; the compiler optimises nothing further
  -verbose            name each file as it is parsed, read and written
  @ARGFILE            the arguments that the file holds, separated by white space)";

// Control does not come back, so code after a failed check may rely on what was checked.
[[noreturn]] void failUsage(std::string_view problem) { throw FatalError{describe(problem, "\n", kUsage)}; }

// Windows has its drive letters before a colon.
#ifdef _WIN32
constexpr char kPathListSeparator = ';';
#else
constexpr char kPathListSeparator = ':';
#endif

// The Java home that this program is in.
std::string homeDirectory() {
#ifdef _WIN32
    wchar_t path[PATH_MAX];
    const DWORD length = GetModuleFileNameW(nullptr, path, PATH_MAX);
    // A length equal to the buffer's size means that the path was cut off.
    if (length == 0 || length >= PATH_MAX) throw FatalError{"cannot find the directory of this program"};
    return directoryOf(utf8Of(path)) + "/..";
#else
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length < 0) throw FatalError{"cannot find the directory of this program"};
    // readlink writes no terminating zero, so the string is built from the length. The added `/..`
    // makes the home the parent of the directory that holds the program.
    return directoryOf(std::string(path, length)) + "/..";
#endif
}

// Empty parts are dropped. In `a::b` the rounds start at 0, 2 and 3; the second meets a separator
// at once and adds nothing, so the result is `a` and `b`.
void appendPathList(std::vector<std::string>& paths, std::string_view list) {
    for (size_t start = 0; start <= list.size();) {
        // Behind the last separator `find` gives npos, which the minimum turns into the end of the
        // list.
        size_t end = std::min(list.find(kPathListSeparator, start), list.size());
        if (end > start) paths.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
}

// The archives of the extension directories, each directory's in the order of their names.
void appendExtensions(std::vector<std::string>& paths, std::string_view directories) {
    std::vector<std::string> listed;
    appendPathList(listed, directories);
    for (const std::string& directory : listed) {
        for (const std::string& name : fileNamesIn(directory)) {
            if (name.ends_with(".jar") || name.ends_with(".zip")) paths.push_back(directory + '/' + name);
        }
    }
}

// An argument file's words, separated by white space; a word in double quotes may hold spaces.
void appendArgumentFile(std::vector<std::string>& words, const std::string& path) {
    std::optional<std::string> text = readFile(path);
    if (!text) throw FatalError{"cannot read the argument file " + path};
    std::string word;
    // inWord is kept apart from the word's length, so that a pair of quotes with nothing between
    // them still gives an empty word. Quotes may also open inside a word: `a"b c"d` becomes `ab
    // cd`.
    bool inWord = false, quoted = false;
    for (char c : *text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f')) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is emptied before the next word
            // begins.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) throw FatalError{"unterminated quote in the argument file " + path};
    // The last word may end with the file, with no white space behind it.
    if (inWord) words.push_back(std::move(word));
}

struct Release {
    std::string_view name;
    SourceRelease source;
    ClassVersion target;
};

// The numbers are the class file version, major before minor. The 1.1 row serves `-target` alone,
// since `-source` refuses that name.
constexpr Release kReleases[] = {
    {"1.1", SourceRelease::Java12, {45, 3}},
    {"1.2", SourceRelease::Java12, {46, 0}},
    {"1.3", SourceRelease::Java13, {47, 0}},
    {"1.4", SourceRelease::Java14, {48, 0}},
};

// The result points into the static table, or is null for an unknown name, which the callers turn
// into a usage error.
const Release* releaseNamed(std::string_view name) {
    for (const Release& release : kReleases) {
        if (release.name == name) return &release;
    }
    return nullptr;
}

// Starts with everything off and turns on what is listed, so `lines,vars` leaves `source` false.
// `none` is understood only as the whole list, and an empty item, as at the end of `lines,`, is
// refused.
DebugInfo debugInfoListed(std::string_view list) {
    DebugInfo debug{.lines = false, .source = false, .vars = false};
    if (list == "none") return debug;
    for (size_t start = 0; start <= list.size();) {
        size_t end = std::min(list.find(',', start), list.size());
        std::string_view item = list.substr(start, end - start);
        if (item == "lines") {
            debug.lines = true;
        } else if (item == "vars") {
            debug.vars = true;
        } else if (item == "source") {
            debug.source = true;
        } else {
            failUsage(describe("invalid -g option: ", item));
        }
        start = end + 1;
    }
    return debug;
}

// What the command line says, before the paths are put in their order.
struct CommandLine {
    Options options;
    // This and the paths below stay unset unless their option is given, which tells parseOptions
    // when to use a default.
    std::optional<std::string> userClassPath;
    std::optional<std::string> sourcePath;
    std::optional<std::string> bootClassPath;
    std::optional<std::string> extensionDirectories;
};

struct OptionRow {
    std::string_view name;
    bool takesValue;
    // The handlers capture nothing, so they convert to plain function pointers and the table can
    // be constexpr. Where takesValue is false, `value` is empty.
    void (*apply)(CommandLine& line, const std::string& value);
};

// Names are matched whole. Handlers that store a value overwrite the earlier one, so the last use
// of a repeated option wins.
constexpr OptionRow kOptions[] = {
    {"-d", true, [](CommandLine& line, const std::string& value) { line.options.outputDirectory = value; }},
    {"-cp", true, [](CommandLine& line, const std::string& value) { line.userClassPath = value; }},
    {"-classpath", true, [](CommandLine& line, const std::string& value) { line.userClassPath = value; }},
    {"-sourcepath", true, [](CommandLine& line, const std::string& value) { line.sourcePath = value; }},
    {"-bootclasspath", true, [](CommandLine& line, const std::string& value) { line.bootClassPath = value; }},
    {"-extdirs", true, [](CommandLine& line, const std::string& value) { line.extensionDirectories = value; }},
    {"-encoding", true,
     [](CommandLine& line, const std::string& value) {
         if (!toUtf8("", value)) failUsage(describe("unsupported encoding: ", value));
         line.options.encoding = value;
     }},
    {"-source", true,
     [](CommandLine& line, const std::string& value) {
         const Release* release = releaseNamed(value);
         if (!release || value == "1.1") failUsage(describe("invalid source release: ", value));
         line.options.source = release->source;
     }},
    {"-target", true,
     [](CommandLine& line, const std::string& value) {
         const Release* release = releaseNamed(value);
         if (!release) failUsage(describe("invalid target release: ", value));
         line.options.target = release->target;
     }},
    {"-g", false, [](CommandLine& line, const std::string&) { line.options.debug = {true, true, true}; }},
    {"-O", false, [](CommandLine&, const std::string&) {}},
    {"-nowarn", false, [](CommandLine& line, const std::string&) { line.options.showsWarnings = false; }},
    {"-deprecation", false, [](CommandLine& line, const std::string&) { line.options.showsDeprecation = true; }},
    {"-verbose", false, [](CommandLine& line, const std::string&) { line.options.verbose = true; }},
};

// Argument files are expanded first; the words that they hold are not expanded again.
std::vector<std::string> expandArgumentFiles(std::span<char*> arguments) {
    std::vector<std::string> words;
    for (std::string_view argument : arguments) {
        // A lone `@` stays an ordinary word. An `@name` found inside an argument file has no dash,
        // so parseOptions takes it for a source file.
        if (argument.starts_with('@') && argument.size() > 1) {
            appendArgumentFile(words, std::string(argument.substr(1)));
        } else {
            words.emplace_back(argument);
        }
    }
    return words;
}

// Reads the words from left to right and fills in defaults afterwards. The class path cannot be
// built inside the loop, because its parts have a fixed order while the options may come in any.
Options parseOptions(std::span<char*> arguments) {
    CommandLine line;
    const std::vector<std::string> words = expandArgumentFiles(arguments);
    for (auto next = words.begin(); next != words.end();) {
        const std::string& argument = *next++;
        // This form carries its value in the same word, so the search for a whole name in the
        // table would miss it.
        if (argument.starts_with("-g:")) {
            line.options.debug = debugInfoListed(std::string_view(argument).substr(3));
            continue;
        }
        if (!argument.starts_with('-')) {
            line.options.sourceFiles.push_back(argument);
            continue;
        }
        const OptionRow* row = std::ranges::find(kOptions, std::string_view(argument), &OptionRow::name);
        if (row == std::end(kOptions)) failUsage(describe("unknown option ", argument));
        // Tested before `next` is read below. The following word is taken whatever it looks like,
        // so `-d -g` names `-g` as the output directory.
        if (row->takesValue && next == words.end()) failUsage(describe(argument, " needs a value"));
        row->apply(line, row->takesValue ? *next++ : std::string());
    }
    if (line.options.sourceFiles.empty()) failUsage("no source files");

    const char* inherited = getenv("CLASSPATH");
    // `-cp` takes precedence over CLASSPATH, and a variable that is set but empty counts as unset,
    // which leaves the current directory.
    std::string userClassPath = line.userClassPath.value_or(inherited && *inherited ? inherited : ".");
    Options& options = line.options;
    const std::string home = homeDirectory();
    // ClassPath takes the first entry that has a file, so the order matters when a class occurs
    // twice: platform, extensions, then the user's entries.
    appendPathList(options.classPath, line.bootClassPath.value_or(home + "/lib/core.jar"));
    appendExtensions(options.classPath, line.extensionDirectories.value_or(home + "/lib/ext"));
    appendPathList(options.classPath, userClassPath);
    // The fallback is the user's part alone, without the archives of the platform and the
    // extensions.
    appendPathList(options.sourcePath, line.sourcePath.value_or(userClassPath));
    return options;
}

// Both kinds of exception end here with a message and kFailure. An exception that left the
// thread's start function, from which this is called, would terminate the process.
int run(std::span<char*> arguments) {
    try {
        return compile(parseOptions(arguments)) ? kSuccess : kFailure;
    } catch (const FatalError& error) {
        std::fprintf(stderr, "javac: %s\n", error.message.c_str());
    } catch (const std::bad_alloc&) {
        std::fputs("javac: out of memory\n", stderr);
    }
    return kFailure;
}

// Every stage recurses over the tree. This stack holds the deepest one that the parser accepts, whatever limit the
// process was started with; only the pages that are touched cost anything.
int runOnLargeStack(std::span<char*> arguments) {
    constexpr size_t kStackSize = 256 << 20;
    // Lives on the caller's stack, which works because the caller joins the thread before
    // returning. The thread leaves its result in `status`.
    struct Job {
        std::span<char*> arguments;
        int status;
    } job{arguments, kFailure};
    auto work = [](void* data) -> void* {
        auto* job = static_cast<Job*>(data);
        job->status = run(job->arguments);
        return nullptr;
    };

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackSize);
    pthread_t thread;
    // If no thread can be made, the work is still done on the current stack.
    if (pthread_create(&thread, &attributes, work, &job) != 0) return run(arguments);
    pthread_join(thread, nullptr);
    return job.status;
}

}  // namespace
}  // namespace javac

#ifdef _WIN32
// The narrow arguments would be in the ANSI code page; the compiler's names are UTF-8.
int main() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) return javac::kFailure;
    std::vector<std::string> arguments;
    for (int i = 1; i < count; i++) arguments.push_back(javac::utf8Of(words[i]));
    // The copies are complete by now, and CommandLineToArgvW returns one block that its caller
    // must release in this way.
    LocalFree(words);
    std::vector<char*> pointers;
    // The pointers are taken in a second loop, as growing `arguments` can move the strings. The
    // vector must live until runOnLargeStack returns.
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    return javac::runOnLargeStack(pointers);
}
#else
int main(int argc, char** argv) { return javac::runOnLargeStack(std::span(argv, argc).subspan(1)); }
#endif
