/*
 * Turns the argument list into LaunchOptions, or into help text or an error with an exit code. The
 * arguments first pass valueProblem, then CLI11 sorts them into optional strings, and
 * parseCommandLine converts and checks those one by one. The first problem found ends the work, so
 * one error is reported at a time. Checks that combine options rely on the ones above them having
 * filled `options` already.
 */
#include "platform/app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <set>
#include <string_view>
#include <vector>

#include "platform/app/DataPaths.h"

namespace engine::app {
namespace {

// Takes the text only as a whole: "12x" fails because parsing stops before the end, and so do an
// empty text, a leading space or plus sign, and a number too large for the type. A minus sign is
// read only for signed types.
template <class Number>
std::optional<Number> parseNumber(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// What each option that takes a value expects; every error about one says so.
struct ValueOption {
    std::string_view name;
    std::string_view expected;
};
// An option with a value needs a row here as well as its add_option call: valueProblem recognises
// such options by this table, and badValue takes its wording from it.
constexpr ValueOption kValueOptions[] = {
    {"--frames", "a whole number of frames, 0 or more"},
    {"--scene", "a scene name"},
    {"--level", "a level number, 0 or more"},
    {"--window", "WIDTHxHEIGHT from 320x240 to 7680x4320"},
    {"--data-dir", "a directory"},
    {"--seed", "a whole number from 0 to 4294967295"},
    {"--data", "a folder"},
    {"--screenshot", "a file path"},
    {"--record-audio", "a file path"},
};

// An empty result means the option is not in the table.
std::string_view expected(std::string_view option) {
    for (const ValueOption& o : kValueOptions)
        if (o.name == option) return o.expected;
    return {};
}

std::string badValue(std::string_view option, const std::string& got) {
    return std::string(option) + ": expected " + std::string(expected(option)) + ", got '" + got + "'";
}

// A missing or repeated value, which the parser would word in its own terms ("1 required N
// missing"); nothing when every value option has one value.
std::optional<std::string> valueProblem(std::span<const std::string> args) {
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto equals = arg.find('=');
        const std::string_view option = arg.substr(0, equals);
        const std::string_view wanted = expected(option);
        // Flags, unknown options and plain words are left for CLI11 to judge.
        if (wanted.empty()) continue;
        const std::string name(option);
        // Both spellings count as the same option, so "--seed 1 --seed=2" is a repeat.
        if (!seen.insert(option).second)
            return name + ": given more than once (expected one value: " + std::string(wanted) + ")";
        if (equals != std::string_view::npos) {
            // The first '=' splits name from value, so "--data=a=b" has the value "a=b", while
            // "--data=" has none and is refused here.
            if (equals + 1 == arg.size()) return badValue(option, "");
            continue;
        }
        // A separate value cannot start with two dashes; one that does has to be written as
        // "--data=--name".
        if (i + 1 == args.size() || args[i + 1].starts_with("--"))
            return name + ": expected " + std::string(wanted) + ", got nothing";
        ++i;
    }
    return std::nullopt;
}

// "Splash, Main, ..." from the game data the game would find, for the help.
std::string sceneList(const std::optional<std::string>& gameData) {
    // A folder given by the user is taken as it is, without a search for another one if it holds
    // no scene list.
    const auto folder = gameData ? std::filesystem::path(*gameData)
                                 : findGameData(STEADY_SOURCE_DATA_DIR, executableDirectory());
    std::string names;
    for (const std::string& name : buildSceneNames(folder)) names += (names.empty() ? "" : ", ") + name;
    return names;
}

// Leaves `options` unset, which is how a caller tells a refusal from options to run with.
CommandLine failure(std::string message) {
    CommandLine result;
    result.exitCode = exitUsage;
    result.error = std::move(message);
    return result;
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string> args) {
    CLI::App cli{"Steady Aim: a first-person shooter.", "steady-aim"};
    LaunchOptions options;
    // Values are collected as text so that conversion errors get the wording of badValue, and as
    // optionals so that an option not given differs from an empty one.
    std::optional<std::string> frames, seed, scene, dataDirectory, gameData, screenshot, recordAudio, level, window;

    cli.add_flag("--headless", options.headless, "Run without a window or GL, at a fixed step of 1/60 s");
    cli.add_option("--frames", frames, "Run N frames, then exit")->type_name("N");
    CLI::Option* sceneOption =
        cli.add_option("--scene", scene, "Start in this scene instead of the first one of the build")->type_name("NAME");
    cli.add_option("--level", level,
                   "Play level N (counted from 0) in the gameplay scene; N is saved as the current level")
        ->type_name("N");
    cli.add_option("--window", window, "The window's size (default: 1280x720)")->type_name("WIDTHxHEIGHT");
    cli.add_option("--data-dir", dataDirectory,
                   "Where saves and analytics go (default: $XDG_DATA_HOME/steady-aim, else ~/.local/share/steady-aim)")
        ->type_name("DIR");
    cli.add_option("--seed", seed, "Random seed (default: a fresh one each run)")->type_name("N");
    cli.add_option("--data", gameData,
                   "The game's data folder (default: the one of the source tree, else one next to the executable)")
        ->type_name("PATH");
    cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame of a --frames N run to PATH")
        ->type_name("PATH");
    cli.add_option("--record-audio", recordAudio, "Write the sound of a --headless --frames N run to PATH as a WAV file")
        ->type_name("PATH");

    // The parser would take "--frames --headless" as frames "--headless".
    if (auto problem = valueProblem(args)) return failure(std::move(*problem));
    // CLI11 reads a vector of arguments from its back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // CallForHelp derives from ParseError, so its handler has to come first; otherwise a
        // request for help would end as a usage error.
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // The scene names are looked up only once help is asked for. When none are found, the
        // option keeps its plain description.
        if (const std::string names = sceneList(gameData); !names.empty())
            sceneOption->description("Start in this scene instead of the first one of the build: " + names);
        CommandLine help;
        help.output = cli.help();
        return help;
    } catch (const CLI::ParseError& e) {
        return failure(e.what());
    }

    if (frames) {
        // A signed type accepts "-5", hence the separate test for negatives; 0 is allowed.
        options.frames = parseNumber<int>(*frames);
        if (!options.frames || *options.frames < 0)
            return failure(badValue("--frames", *frames));
    }
    if (seed) {
        // The unsigned 32-bit type sets the range by itself: 4294967295 is accepted, 4294967296
        // and -1 are not.
        options.seed = parseNumber<std::uint32_t>(*seed);
        if (!options.seed) return failure(badValue("--seed", *seed));
    }
    if (scene) {
        if (scene->empty()) return failure(badValue("--scene", *scene));
        options.scene = *scene;
    }
    if (level) {
        options.level = parseNumber<int>(*level);
        if (!options.level || *options.level < 0) return failure(badValue("--level", *level));
        // Needs the scene option handled first. "--level 3" alone selects Gameplay, and naming
        // that scene as well is fine, but "--level 3 --scene Main" is refused.
        if (!options.scene.empty() && options.scene != "Gameplay")
            return failure("--level: levels are played in the Gameplay scene, not in '" + options.scene + "'");
        options.scene = "Gameplay";
    }
    if (window) {
        const size_t x = window->find('x');
        // "1280x720" splits at index 4 into 1280 and 720. "800x600x2" fails because its second
        // part, "600x2", is not a whole number, and a capital X is not found as a separator.
        const auto width = x == std::string::npos ? std::nullopt : parseNumber<int>(window->substr(0, x));
        const auto height = x == std::string::npos ? std::nullopt : parseNumber<int>(window->substr(x + 1));
        if (!width || !height || *width < 320 || *height < 240 || *width > 7680 || *height > 4320)
            return failure(badValue("--window", *window));
        if (options.headless) return failure("--window: there is no window with --headless");
        options.windowWidth = *width;
        options.windowHeight = *height;
    }
    if (dataDirectory) {
        if (dataDirectory->empty()) return failure(badValue("--data-dir", *dataDirectory));
        options.dataDirectory = *dataDirectory;
    }
    if (gameData) {
        if (gameData->empty()) return failure(badValue("--data", *gameData));
        options.gameData = *gameData;
    }

    // A screenshot needs a window and a sound recording needs a headless run, so no run can have
    // both. Each also needs the frame count settled above.
    if (screenshot) {
        if (screenshot->empty()) return failure(badValue("--screenshot", *screenshot));
        if (options.headless) return failure("--screenshot: there is nothing to capture with --headless");
        if (!options.frames) return failure("--screenshot: needs --frames N to know which frame to capture");
        options.screenshot = *screenshot;
    }

    if (recordAudio) {
        if (recordAudio->empty()) return failure(badValue("--record-audio", *recordAudio));
        if (!options.headless) return failure("--record-audio: only a --headless run mixes the sound itself");
        if (!options.frames) return failure("--record-audio: needs --frames N to know when the recording ends");
        options.recordAudio = *recordAudio;
    }

    // Only this path sets `options`; exitCode keeps its default of 0.
    CommandLine result;
    result.options = std::move(options);
    return result;
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(args);
}

}  // namespace engine::app
