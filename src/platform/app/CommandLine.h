#pragma once
#include <optional>
#include <span>
#include <string>

#include "platform/app/LaunchOptions.h"

namespace engine::app {

// The outcome of reading the command line: options to run with, or an exit code with the text to
// print (the help on standard output, an error on standard error).
struct CommandLine {
    std::optional<LaunchOptions> options;
    int exitCode = 0;
    std::string output;
    std::string error;
};

// `args` without the program name.
CommandLine parseCommandLine(std::span<const std::string> args);
CommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace engine::app
