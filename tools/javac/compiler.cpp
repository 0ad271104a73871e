// The stages, in order. Each has its own directory, and runs only if those before it found no error:
//
//     syntax/   scans and parses each file into a tree
//     resolve/  declares classes and members, then resolves names and checks types in their code
//     flow/     checks reachability, checked exceptions and definite assignment
//     lower/    rewrites inner classes, initialisers, assertions and class literals into plain code
//     emit/     generates bytecode and lays out the class files
//
// model/ holds the types and symbols that they share, and reads compiled classes from the class path.
//
// A class that the named files use but no class file holds is looked for on the source path when it is first needed,
// during declaration or resolution, and its file joins the compilation there: it is declared at once and resolved
// with the rest, and its class files are written with theirs.

#include "compiler.h"

#include <chrono>
#include <cstdio>
#include <unordered_set>

#include "emit/class_writer.h"
#include "flow/control_flow.h"
#include "flow/definite_assignment.h"
#include "lower/lowering.h"
#include "resolve/resolver.h"
#include "support/encodings.h"
#include "support/files.h"
#include "syntax/parser.h"

namespace javac {
namespace {

using Clock = std::chrono::steady_clock;

long millisecondsSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class Compilation {
public:
    explicit Compilation(const Options& options) : options_(options) {
        for (const std::string& path : options.classPath) classPath_.add(path);
        for (const std::string& path : options.sourcePath) sourcePath_.add(path);
        if (options.verbose) classPath_.reportReads();
        classes_.readSourcesWith([this](std::string_view binaryName) { readFromSourcePath(binaryName); });
        diagnostics_.showWarnings(options.showsWarnings);
        diagnostics_.showDeprecation(options.showsDeprecation);
    }

    bool run() {
        const Clock::time_point start = Clock::now();
        for (auto stage : {&Compilation::parse, &Compilation::declare, &Compilation::resolve, &Compilation::analyzeFlow,
                           &Compilation::generate}) {
            (this->*stage)();
            if (diagnostics_.hasErrors()) {
                diagnostics_.print();
                return false;
            }
        }
        diagnostics_.print();
        writeFiles(classFiles_);
        if (options_.verbose) {
            for (const OutputFile& file : classFiles_) report("[wrote ", file.path, "]");
            report("[total ", std::to_string(millisecondsSince(start)), "ms]");
        }
        return true;
    }

private:
    template <class... Pieces>
    void report(const Pieces&... pieces) const {
        std::fprintf(stderr, "%s\n", describe(pieces...).c_str());
    }

    void parse() {
        for (const std::string& path : options_.sourceFiles) {
            std::optional<std::string> bytes = readFile(path);
            if (!bytes) throw FatalError{"cannot read " + path};
            parsed_.insert(path);
            if (CompilationUnit* unit = parseText(path, std::move(*bytes))) units_.push_back(unit);
        }
    }

    CompilationUnit* parseText(const std::string& path, std::string bytes) {
        const Clock::time_point start = Clock::now();
        if (options_.verbose) report("[parsing started ", path, "]");
        std::optional<std::string> text = toUtf8(bytes, options_.encoding);
        if (!text) throw FatalError{"unsupported encoding: " + options_.encoding};
        const auto* file = make<SourceFile>(path, std::move(*text));
        CompilationUnit* unit = nullptr;
        diagnostics_.attempt([&] {
            Parser parser(*file, classes_.string(), options_.source);
            unit = parser.parseCompilationUnit();
            for (Position position : parser.assertNames()) {
                diagnostics_.warning(position, "as of release 1.4, assert is a keyword, and may not be used as an identifier");
            }
        });
        if (options_.verbose) report("[parsing completed ", std::to_string(millisecondsSince(start)), "ms]");
        return unit;
    }

    // Each file is read once, whatever names lead to it.
    void readFromSourcePath(std::string_view binaryName) {
        std::optional<ClassFile> source = sourcePath_.read(toStandardUtf8(std::string(binaryName)) + ".java");
        if (!source || !parsed_.insert(source->location).second) return;
        CompilationUnit* unit = parseText(source->location, std::move(source->bytes));
        if (!unit) return;
        units_.push_back(unit);
        declarer_.declareUnits(std::span(&unit, 1));
    }

    // A copy, since declaring a unit may add another to the list.
    void declare() {
        const std::vector<CompilationUnit*> named = units_;
        declarer_.declareUnits(named);
    }

    // The list grows while it is walked when a class is found on the source path.
    void resolve() {
        Resolver resolver(classes_, declarer_, diagnostics_);
        for (size_t i = 0; i < units_.size(); i++) {
            for (const ClassDecl* decl : units_[i]->classes) {
                if (decl->symbol) resolver.resolveClass(decl->symbol);
            }
        }
    }

    void analyzeFlow() {
        for (ClassSymbol* cls : classes_.sourceClasses()) {
            if (cls->nesting != Nesting::Anonymous) checkControlFlow(cls, diagnostics_);
        }
        for (ClassSymbol* cls : classes_.sourceClasses()) checkDefiniteAssignment(cls, diagnostics_);
    }

    void generate() {
        lowerClasses(classes_);
        const ClassFileForm form{options_.target, options_.debug};
        for (ClassSymbol* cls : classes_.sourceClasses()) {
            diagnostics_.attempt([&] { classFiles_.emplace_back(pathOf(cls), writeClass(classes_, cls, form)); });
        }
    }

    std::string pathOf(const ClassSymbol* cls) const {
        std::string file = toStandardUtf8(cls->binaryName.str()) + ".class";
        if (options_.outputDirectory) return *options_.outputDirectory + '/' + file;
        return directoryOf(cls->position.file->path()) + '/' + fileNameOf(file);
    }

    const Options& options_;
    Diagnostics diagnostics_;
    ClassPath classPath_;
    ClassPath sourcePath_;
    ClassTable classes_{classPath_, sourcePath_};
    Declarer declarer_{classes_, diagnostics_};
    std::vector<CompilationUnit*> units_;
    std::unordered_set<std::string> parsed_;
    std::vector<OutputFile> classFiles_;
};

}  // namespace

bool compile(const Options& options) { return Compilation(options).run(); }

}  // namespace javac
