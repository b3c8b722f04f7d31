/*
 * Turns each event into one text line in a memory buffer, then writes the whole buffer at once
 * when the frame ends, on an explicit flush or on destruction. `logEvent` checks names, logs the
 * event and fills the buffer; `flush` opens the file when needed and clears the buffer only after
 * the write succeeded. After a failure the file is closed, and the end-of-frame hook tries again
 * only once another event has been recorded.
 */
#include "platform/analytics/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

std::string printable(std::string_view text) { return Log::printable(text, 120); }

std::string utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char full[40];
    // Padded to three digits, so 7 ms reads .007 and not .7.
    std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(millis));
    return full;
}

Json toJson(const Analytics::Value& value) {
    return std::visit([](const auto& v) { return Json(v); }, value);
}

// Texts from game code need not be valid UTF-8; a bad byte becomes U+FFFD instead of throwing.
std::string dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

Analytics::Analytics(std::filesystem::path file) : file_(std::move(file)) {}

Analytics::~Analytics() { flush(); }

Analytics& Analytics::install(Runtime& runtime, std::filesystem::path file) {
    Analytics& analytics = runtime.services().emplace<Analytics>(std::move(file));
    // Looked up each time, so the hook stays harmless if the service is replaced or removed.
    runtime.addHook(FramePhase::EndOfFrame, [&runtime] {
        if (auto* sink = runtime.services().find<Analytics>(); sink && sink->writeDue()) sink->flush();
    });
    return analytics;
}

bool Analytics::isValidName(std::string_view name) {
    if (name.empty() || name.size() > maxNameLength) return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) return false;
    }
    return true;
}

bool Analytics::logEvent(std::string_view name) { return logEvent(name, {}); }

bool Analytics::logEvent(std::string_view name, const Params& params) {
    if (!isValidName(name)) {
        Log::error("analytics: invalid event name '" + printable(name) + "'");
        return false;
    }
    // Starts as an object, so an event without parameters is written with {} rather than null.
    Json fields = Json::object();
    for (const auto& [key, value] : params) {
        if (!isValidName(key)) {
            Log::error("analytics: event '" + std::string(name) + "' has an invalid parameter name '" +
                       printable(key) + "'");
            return false;
        }
        fields[key] = toJson(value);
    }
    const std::string paramsText = params.empty() ? std::string() : " " + dump(fields);
    Log::info("analytics: " + std::string(name) + paramsText);

    // Tested after the log line, so a dropped event still shows in the log; the error itself
    // appears once until a write succeeds.
    if (pendingEvents_ >= maxPendingEvents) {
        if (!droppedReported_) Log::error("analytics: " + file_.string() + " is not taking events; dropping new ones");
        droppedReported_ = true;
        return false;
    }
    Json line;
    line["time"] = utcNow();
    line["event"] = std::string(name);
    line["params"] = std::move(fields);
    // JSON escapes line breaks inside texts, so one event stays one line.
    pending_ += dump(line);
    pending_ += '\n';
    ++pendingEvents_;
    fresh_ = true;
    return true;
}

bool Analytics::open() {
    out_.reset(std::fopen(file_.c_str(), "a+b"));
    if (!out_) return false;
    // A line cut short by an earlier failed write must not swallow the next event.
    std::FILE* f = out_.get();
    // An empty file skips the test; otherwise the last byte is read, and a missing line break is
    // put before the pending events.
    if (std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) > 0 && std::fseek(f, -1, SEEK_END) == 0 &&
        std::fgetc(f) != '\n')
        pending_.insert(0, 1, '\n');
    return true;
}

bool Analytics::flush() {
    // Cleared before the outcome is known, so a failure does not make the next frame try again by
    // itself.
    fresh_ = false;
    if (pendingEvents_ == 0) return true;
    // A failure that sets no errno must not be reported with a stale one.
    errno = 0;
    bool written = out_ || open();
    if (written) {
        written = std::fwrite(pending_.data(), 1, pending_.size(), out_.get()) == pending_.size() &&
                  std::fflush(out_.get()) == 0;
    }
    if (!written) {
        if (!failing_) {
            const int error = errno;
            Log::error("analytics: could not write " + file_.string() + ": " +
                       (error ? std::strerror(error) : "write failed") + "; events kept for later");
        }
        failing_ = true;
        out_.reset();  // reopened next time, which also mends a half-written line
        // Only `open` can have put a line break first, as event lines start with a brace. It is
        // taken off because the next `open` looks at the file again and would add a second.
        if (!pending_.empty() && pending_.front() == '\n') pending_.erase(0, 1);
        return false;
    }
    pending_.clear();
    pendingEvents_ = 0;
    failing_ = false;
    droppedReported_ = false;
    return true;
}

}  // namespace engine
