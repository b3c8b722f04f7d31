#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Runtime;

// The analytics sink: named game events (level starts, completions, missed ads), each appended as
// one JSON line {"time", "event", "params"} to a file in the data directory. Game code logs in
// the middle of a frame, so an event is only recorded in memory; the end of the frame (or
// `flush`) writes what was recorded.
class Analytics {
public:
    using Value = std::variant<std::int64_t, double, bool, std::string>;
    using Params = std::map<std::string, Value, std::less<>>;

    static constexpr std::size_t maxNameLength = 100;
    // Events kept while the file cannot be written; later ones are dropped.
    static constexpr std::size_t maxPendingEvents = 1000;

    explicit Analytics(std::filesystem::path file);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // The service of `runtime`, written out at the end of every frame that logged something.
    static Analytics& install(Runtime& runtime, std::filesystem::path file);

    // False (with an error line) for an invalid name or parameter name; nothing is recorded then.
    bool logEvent(std::string_view name);
    bool logEvent(std::string_view name, const Params& params);

    // Appends every recorded event to the file. On failure they stay recorded for the next try.
    bool flush();
    // Events logged since the last attempt to write; a failing file is not retried every frame.
    bool writeDue() const { return fresh_ && pendingEvents_ > 0; }
    std::size_t pendingEvents() const { return pendingEvents_; }
    const std::filesystem::path& file() const { return file_; }

    // Non-empty printable ASCII, at most `maxNameLength` characters: event and parameter names.
    static bool isValidName(std::string_view name);

private:
    struct CloseFile {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    bool open();

    std::filesystem::path file_;
    std::unique_ptr<std::FILE, CloseFile> out_;
    std::string pending_;  // complete lines, each ending in '\n'
    std::size_t pendingEvents_ = 0;
    bool fresh_ = false;
    bool failing_ = false;
    bool droppedReported_ = false;
};

}  // namespace engine
