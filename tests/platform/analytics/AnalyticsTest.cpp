/*
 * Checks an event log that collects events in memory and appends them to a file as one JSON object
 * per line. When installed in a runtime it writes at the end of a frame; when built on its own it
 * writes on flush or on destruction. The tests read the file back and parse it, and they count
 * pending events and log lines to see what was refused, kept or dropped.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/analytics/Analytics.h"
#include "support/TempDir.h"

using engine::Analytics;
namespace fs = std::filesystem;

namespace {

// A file that does not exist gives an empty list, and a last line without a line break still
// counts.
std::vector<std::string> readLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// YYYY-MM-DDTHH:MM:SS.mmmZ
bool isUtcTimestamp(const std::string& text) {
    // A "d" stands for a digit and every other character must match itself. Only the form is
    // checked, so a month of 99 would pass.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != shape.size()) return false;
    // The cast is needed because isdigit is undefined for negative char values.
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i]) return false;
    return true;
}

struct AnalyticsTest : ::testing::Test {
    AnalyticsTest() { engine::Log::setConsole(false); }
    ~AnalyticsTest() override { engine::Log::setConsole(true); }

    testing_support::TempDir tmp;
    // Built from tmp, which therefore has to be declared first.
    fs::path file = tmp / "analytics.jsonl";
    engine::LogCapture log;
};

}  // namespace

TEST_F(AnalyticsTest, EventsAreWrittenAtTheEndOfTheFrameAsOneJsonLineEach) {
    engine::Runtime runtime;
    Analytics& analytics = Analytics::install(runtime, file);
    runtime.advance(3, 1.0f / 60);
    EXPECT_FALSE(fs::exists(file)) << "frames without events touch no file";

    bool writtenDuringFrame = true;
    runtime.addHook(engine::FramePhase::Dispatch, [&] {
        // The hook stays installed for later frames; this limits it to the fourth, the one after
        // the three empty frames above.
        if (runtime.time().frameCount() != 4) return;
        EXPECT_TRUE(analytics.logEvent("level_4_started"));
        EXPECT_TRUE(analytics.logEvent("Add_Miss_Interstitial", {{"level", 4}, {"cash", 2.5}, {"rated", true},
                                                                 {"unit", "banner"}}));
        // Looked up while the frame is still running, to show that logging an event does not write
        // at once.
        writtenDuringFrame = fs::exists(file);
    });
    runtime.frame(1.0f / 60);
    EXPECT_FALSE(writtenDuringFrame);
    EXPECT_EQ(analytics.pendingEvents(), 0u);
    EXPECT_TRUE(log.contains("analytics: level_4_started"));
    // The parameters appear sorted by name, although "level" was passed first.
    EXPECT_TRUE(log.contains(R"(analytics: Add_Miss_Interstitial {"cash":2.5,"level":4,"rated":true,"unit":"banner"})"));

    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 2u);
    // The ordered type keeps the order of the keys in the file, so the comparison also fixes time,
    // event, params. The time changes with each run and is therefore taken from the parsed line.
    const auto first = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(first.dump(), R"({"time":)" + first["time"].dump() + R"(,"event":"level_4_started","params":{}})");
    EXPECT_TRUE(isUtcTimestamp(first["time"].get<std::string>())) << first["time"];
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["event"], "Add_Miss_Interstitial");
    EXPECT_EQ(second["params"], nlohmann::json::parse(R"({"level": 4, "cash": 2.5, "rated": true, "unit": "banner"})"));

    analytics.logEvent("level_4_completed");
    runtime.frame(1.0f / 60);
    EXPECT_EQ(readLines(file).size(), 3u) << "appended, not rewritten";
}

TEST_F(AnalyticsTest, TextsAreEscapedAndBadBytesReplaced) {
    {
        Analytics analytics(file);
        EXPECT_TRUE(analytics.logEvent("quote \" and \\ backslash",
                                       {{"text", "line\nbreak \"quoted\" caf\xc3\xa9 bad\xff byte"}}));
    }  // the destructor writes what is left
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 1u);
    const auto line = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(line["event"], "quote \" and \\ backslash");
    // The byte FF cannot occur in UTF-8 and becomes EF BF BD, the replacement character U+FFFD,
    // while the two valid bytes of é pass unchanged.
    EXPECT_EQ(line["params"]["text"], "line\nbreak \"quoted\" caf\xc3\xa9 bad\xef\xbf\xbd byte");
}

TEST_F(AnalyticsTest, InvalidNamesAreRefusedAndRecordNothing) {
    Analytics analytics(file);
    // A name of exactly the maximum length is accepted, and the same name with one more letter is
    // refused below.
    const std::string longest(Analytics::maxNameLength, 'a');
    EXPECT_TRUE(analytics.logEvent(longest));
    EXPECT_TRUE(analytics.logEvent("with space"));
    // The name with a zero byte is given its length of 5, since it would otherwise end at "nul"
    // and be valid.
    for (const std::string& name : {std::string(), longest + "a", std::string("tab\there"), std::string("new\nline"),
                                   std::string("nul\0x", 5), std::string("caf\xc3\xa9"), std::string("del\x7f")}) {
        EXPECT_FALSE(analytics.logEvent(name)) << name;
    }
    EXPECT_FALSE(analytics.logEvent("level_1_started", {{"", 1}}));
    EXPECT_FALSE(analytics.logEvent("level_1_started", {{"bad\nkey", 1}}));
    EXPECT_EQ(analytics.pendingEvents(), 2u);
    // Seven refused event names and two refused parameter names.
    EXPECT_EQ(log.errorCount(), 9);
    // The line break is printed as \x0a, so the message stays on one line.
    EXPECT_TRUE(log.contains("analytics: invalid event name 'new\\x0aline'"));
    EXPECT_TRUE(log.contains("analytics: event 'level_1_started' has an invalid parameter name 'bad\\x0akey'"));
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenKeepsTheEventsForLater) {
    // The folder "later" does not exist yet, so writing fails until the test creates it.
    const fs::path later = tmp / "later" / "analytics.jsonl";
    engine::Runtime runtime;
    Analytics& analytics = Analytics::install(runtime, later);
    analytics.logEvent("one");
    runtime.frame(1.0f / 60);
    EXPECT_EQ(analytics.pendingEvents(), 1u);
    EXPECT_EQ(log.count("analytics: could not write " + later.string()), 1);
    // After a failure a write is due again only when a new event arrives; "two" below causes that
    // second attempt, which fails without another log line.
    EXPECT_FALSE(analytics.writeDue()) << "no retry every frame while nothing new comes";
    runtime.advance(5, 1.0f / 60);
    analytics.logEvent("two");
    runtime.frame(1.0f / 60);
    EXPECT_EQ(log.count("analytics: could not write"), 1) << "one error line per failing spell";

    fs::create_directories(later.parent_path());
    // Both events were kept through two failed writes and come out in the order they were logged.
    EXPECT_TRUE(analytics.flush());
    const auto lines = readLines(later);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "one");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "two");
}

TEST_F(AnalyticsTest, EventsBeyondTheHoldingLimitAreDroppedWithOneError) {
    Analytics analytics(tmp / "missing" / "analytics.jsonl");
    // Every accepted event writes a log line, so logging is off while the store is filled to its
    // limit.
    engine::Log::setEnabled(false);
    for (std::size_t i = 0; i < Analytics::maxPendingEvents; ++i) analytics.logEvent("e");
    engine::Log::setEnabled(true);
    EXPECT_FALSE(analytics.logEvent("overflow"));
    EXPECT_FALSE(analytics.logEvent("overflow"));
    EXPECT_EQ(analytics.pendingEvents(), Analytics::maxPendingEvents);
    EXPECT_EQ(log.count("is not taking events; dropping new ones"), 1);
}

TEST_F(AnalyticsTest, ALineLeftHalfWrittenDoesNotSwallowTheNextEvent) {
    // The second record breaks off without a line break, as after a crash in the middle of a
    // write.
    std::ofstream(file) << R"({"time":"2024-01-01T00:00:00.000Z","event":"ok","params":{}})" << "\n"
                        << R"({"time":"2024-01-01T00:00:01.000Z","ev)";
    {
        Analytics analytics(file);
        analytics.logEvent("after_crash");
    }
    const auto lines = readLines(file);
    // The new event must start on a line of its own. If it were appended directly to the broken
    // record there would be two lines, and the last would not parse.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "after_crash");
}
