// Reading the launcher's command line into options, a class or archive, and its arguments.
#include "command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

const char kUsage[] = R"(Usage: java [options] CLASS [arguments]       runs the main method of a class
       java [options] -jar FILE [arguments]   runs the main class of an archive

Options:
    -cp PATH, -classpath PATH
                      directories and archives to search for classes, separated by ':'
                      (the default is $CLASSPATH, or else the current directory)
    -DNAME=VALUE      set a system property
    -verbose[:class|gc|jni]
                      report class loading, collections or native libraries
    -ea[:PACKAGE...|:CLASS], -enableassertions[:PACKAGE...|:CLASS]
                      enable assertions
    -da[:PACKAGE...|:CLASS], -disableassertions[:PACKAGE...|:CLASS]
                      disable assertions
    -esa, -enablesystemassertions, -dsa, -disablesystemassertions
                      enable or disable assertions in the class library
    -version          print the version and exit
    -showversion      print the version and go on
    -help, -?         print this text
    -X                print the machine's further options
)";

namespace {

using Action = CommandLine::Action;

std::nullopt_t refuse(std::string_view option, const char* missing) {
    fprintf(stderr, "Error: %s requires %s\n", option.data(), missing);
    return std::nullopt;
}

// The options that end the command line, because no program is run.
std::optional<Action> informationRequest(std::string_view option) {
    if (option == "-version") return Action::PrintVersion;
    if (option == "-help" || option == "--help" || option == "-h" || option == "-?") return Action::PrintHelp;
    if (option == "-X") return Action::PrintExtraHelp;
    return std::nullopt;
}

}  // namespace

std::optional<CommandLine> parseCommandLine(std::span<char*> arguments) {
    constexpr std::string_view kClassPathOption = "-Djava.class.path=";
    CommandLine line;
    const char* inherited = getenv("CLASSPATH");
    std::string classPath = inherited && *inherited ? inherited : ".";
    auto take = [&] {
        std::string_view argument = arguments.front();
        arguments = arguments.subspan(1);
        return argument;
    };

    bool runsProgram = true;
    while (runsProgram && !arguments.empty() && arguments.front()[0] == '-') {
        std::string_view option = take();
        if (option == "-cp" || option == "-classpath") {
            if (arguments.empty()) return refuse(option, "a class path");
            classPath = take();
        } else if (option.starts_with(kClassPathOption)) {
            classPath = option.substr(kClassPathOption.size());
        } else if (option == "-jar") {
            if (arguments.empty()) return refuse(option, "an archive");
            line.action = Action::RunArchive;
        } else if (option == "-showversion") {
            line.showVersion = true;
        } else if (std::optional<Action> request = informationRequest(option)) {
            line.action = *request;
            runsProgram = false;
        } else {
            line.machineOptions.emplace_back(option);
        }
    }

    if (runsProgram) {
        if (arguments.empty()) {
            fputs(kUsage, stderr);
            return std::nullopt;
        }
        line.program = take();
        line.programArguments = arguments;
    }
    if (line.action == Action::RunArchive) classPath = line.program;
    line.machineOptions.push_back(std::string(kClassPathOption) + classPath);
    line.machineOptions.emplace_back("-Dinvokedviajava");
    return line;
}
