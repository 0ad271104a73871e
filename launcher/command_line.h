#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

// What the user asked for. Options that the launcher does not know are left for the machine to judge.
struct CommandLine {
    enum class Action { RunClass, RunArchive, PrintVersion, PrintHelp, PrintExtraHelp };

    Action action = Action::RunClass;
    bool showVersion = false;
    std::vector<std::string> machineOptions;
    std::string program;  // the main class or the archive
    std::span<char*> programArguments;
};

// Empty, after a message on standard error, if the arguments make no sense.
std::optional<CommandLine> parseCommandLine(std::span<char*> arguments);

extern const char kUsage[];
