/*
 * Sends each line to stderr and to the registered sinks, under one process-wide mutex that keeps
 * lines from different threads apart. The info, warning and error calls all funnel into write().
 * LogCapture is itself a sink: it registers on construction, stores copies of the lines under its
 * own mutex, and unregisters on destruction.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    // Atomic because these two flags are set and read without the mutex.
    std::atomic<bool> enabled{true};
    std::atomic<bool> console{true};
};

LogState& state() {
    // Built on first use, so code that logs during static initialization finds it ready.
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

void Log::info(std::string_view line) { write(LogLevel::Info, line); }
void Log::warning(std::string_view line) { write(LogLevel::Warning, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

void Log::write(LogLevel level, std::string_view line) {
    auto& s = state();
    // Checked before locking, so a disabled log costs one atomic read and reaches no sink.
    if (!s.enabled) return;
    std::lock_guard lock(s.mutex);
    if (s.console) std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
    // Sinks run with the mutex held, and std::mutex is not recursive: a sink must not log, add or
    // remove sinks. The view it gets is not its own, so a sink that keeps the text must copy it.
    for (auto& [id, sink] : s.sinks) sink(level, line);
}

std::string Log::printable(std::string_view text, std::size_t shown) {
    std::string out;
    for (char c : text.substr(0, shown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            // Four characters and the terminator: byte 0x0a becomes \x0a. `shown` counts input
            // bytes, so the result can be up to four times as long, plus the dots.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        }
    }
    if (text.size() > shown) out += "...";
    return out;
}

void Log::setEnabled(bool enabled) { state().enabled = enabled; }
bool Log::enabled() { return state().enabled; }
void Log::setConsole(bool on) { state().console = on; }

int Log::addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

struct LogCapture::Shared {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : shared_(std::make_shared<Shared>()) {
    // The sink holds its own shared_ptr to the storage instead of capturing `this`.
    sinkId_ = Log::addSink([shared = shared_](LogLevel level, std::string_view text) {
        std::lock_guard lock(shared->mutex);
        shared->lines.push_back({level, std::string(text)});
    });
}

// removeSink() waits for the log mutex, so a write in progress finishes first.
LogCapture::~LogCapture() { Log::removeSink(sinkId_); }

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->lines;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

// Counts matching lines, not occurrences; an empty text matches every line.
int LogCapture::count(std::string_view text) const {
    std::lock_guard lock(shared_->mutex);
    int n = 0;
    for (const auto& line : shared_->lines)
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::errorCount() const {
    std::lock_guard lock(shared_->mutex);
    int n = 0;
    for (const auto& line : shared_->lines)
        if (line.level == LogLevel::Error) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(shared_->mutex);
    shared_->lines.clear();
}

}  // namespace engine
