// The stages, in order. Each has its own directory, and runs only if those before it found no error:
//
//     syntax/   scans and parses each file into a tree
//     resolve/  declares classes and members, then resolves names and checks types in their code
//     flow/     checks reachability, checked exceptions and definite assignment
//     lower/    rewrites inner classes, initialisers, assertions and class literals into plain code
//     emit/     generates bytecode and lays out the class files
//
// model/ holds the types and symbols that they share, and reads compiled classes from the class path.

#include "compiler.h"

#include "emit/class_writer.h"
#include "flow/control_flow.h"
#include "flow/definite_assignment.h"
#include "lower/lowering.h"
#include "resolve/resolver.h"
#include "support/files.h"
#include "syntax/parser.h"

namespace javac {
namespace {

class Compilation {
public:
    explicit Compilation(const Options& options) : options_(options) {
        for (const std::string& path : options.classPath) classPath_.add(path);
    }

    bool run() {
        for (auto stage : {&Compilation::parse, &Compilation::declare, &Compilation::resolve, &Compilation::analyzeFlow,
                           &Compilation::generate}) {
            (this->*stage)();
            if (diagnostics_.hasErrors()) {
                diagnostics_.print();
                return false;
            }
        }
        writeFiles(classFiles_);
        return true;
    }

private:
    void parse() {
        for (const std::string& path : options_.sourceFiles) {
            std::optional<std::string> text = readFile(path);
            if (!text) throw FatalError{"cannot read " + path};
            const auto* file = make<SourceFile>(path, std::move(*text));
            diagnostics_.attempt([&] { units_.push_back(Parser(*file, classes_.string()).parseCompilationUnit()); });
        }
    }

    void declare() { declarer_.declareUnits(units_); }

    void resolve() {
        Resolver resolver(classes_, declarer_, diagnostics_);
        for (const CompilationUnit* unit : units_) {
            for (const ClassDecl* decl : unit->classes) resolver.resolveClass(decl->symbol);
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
        for (ClassSymbol* cls : classes_.sourceClasses()) {
            diagnostics_.attempt(
                [&] { classFiles_.emplace_back(pathOf(cls), writeClass(classes_, cls, options_.describesLocals)); });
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
    ClassTable classes_{classPath_};
    Declarer declarer_{classes_, diagnostics_};
    std::vector<CompilationUnit*> units_;
    std::vector<OutputFile> classFiles_;
};

}  // namespace

bool compile(const Options& options) { return Compilation(options).run(); }

}  // namespace javac
