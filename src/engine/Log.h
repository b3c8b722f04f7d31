#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The diagnostic log. One per process (the ads SDK's thread may write to it too), so it is
// the only static service of the engine; sinks see every line while the log is enabled.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);
    static void write(LogLevel level, std::string_view line);

    static void setEnabled(bool enabled);
    static bool enabled();

    // Lines go to stderr unless the console is turned off (tests, benchmarks).
    static void setConsole(bool on);

    static int addSink(Sink sink);
    static void removeSink(int id);

    // Outside text (a refused address, a bad name) as the log shows it: at most `shown`
    // characters, anything but printable ASCII spelled out as \xNN.
    static std::string printable(std::string_view text, std::size_t shown = 200);
};

// Records every line written while it lives; tests read `lines` or ask `contains`.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    int errorCount() const;
    void clear();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    int sinkId_ = 0;
};

}  // namespace engine
