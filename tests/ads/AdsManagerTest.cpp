/*
 * Checks how the ad manager is found for a given runtime and what it records for events and missed
 * interstitials. The tests that use analytics write to a file in a temporary directory, flush,
 * then search the file's text. Log lines are checked apart from that, through a capture created
 * before the call under test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/analytics/Analytics.h"
#include "support/TempDir.h"

namespace {

// A file that cannot be opened gives an empty string, so the failure shows up in the caller's
// search.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AdsManager, InstanceIsTheManagerOfTheLoadedScenesOrNothing) {
    engine::Runtime runtime;
    EXPECT_EQ(AdsManager::Instance(runtime), nullptr);
    engine::GameObject& object = runtime.createObject("AdsManager");
    auto& ads = object.addComponent<AdsManager>();
    EXPECT_EQ(AdsManager::Instance(runtime), &ads);
    EXPECT_EQ(AdsManager::instance.get(), &ads);

    // A manager of another world is not this world's.
    engine::Runtime other;
    // The static instance still refers to the first runtime's manager, so a mere null test in the
    // lookup would return the wrong one.
    EXPECT_EQ(AdsManager::Instance(other), nullptr);

    runtime.destroy(object);
    // A frame is run so that the destruction has been carried out before the references are read.
    runtime.frame(1.0f / 60);
    EXPECT_FALSE(AdsManager::instance);
    EXPECT_EQ(AdsManager::Instance(runtime), nullptr);
}

TEST(AdsManager, LogEventSendsTheEventAndWritesItsLine) {
    testing_support::TempDir dir;
    engine::Runtime runtime;
    auto& analytics = engine::Analytics::install(runtime, dir / "events.jsonl");
    auto& ads = runtime.createObject("AdsManager").addComponent<AdsManager>();
    engine::LogCapture log;
    ads.LogEvent("level_4_started");
    EXPECT_TRUE(log.contains("----------------------------Log:level_4_started"));
    // Flushed before reading, so the event is in the file and not still waiting to be written.
    analytics.flush();
    EXPECT_NE(fileText(dir / "events.jsonl").find("\"event\":\"level_4_started\""), std::string::npos);
}

TEST(AdsManager, WithoutAnalyticsTheLineIsStillWritten) {
    engine::Runtime runtime;
    auto& ads = runtime.createObject("AdsManager").addComponent<AdsManager>();
    engine::LogCapture log;
    ads.LogEvent("Splash_Scene");
    EXPECT_TRUE(log.contains("Log:Splash_Scene"));
}

TEST(AdsManager, AnInterstitialRequestWithNoAdReadyRecordsTheMiss) {
    testing_support::TempDir dir;
    engine::Runtime runtime;
    auto& analytics = engine::Analytics::install(runtime, dir / "events.jsonl");
    auto& ads = runtime.createObject("AdsManager").addComponent<AdsManager>();
    ads.ShowAds(false);
    ads.ShowAds(true);
    analytics.flush();
    const std::string text = fileText(dir / "events.jsonl");
    const std::string miss = "\"event\":\"Add_Miss_Interstitial\"";
    const size_t first = text.find(miss);
    ASSERT_NE(first, std::string::npos);
    // The second search starts one past the first match, so a single record cannot satisfy both
    // checks: each of the two requests must leave its own.
    EXPECT_NE(text.find(miss, first + 1), std::string::npos);
}

}  // namespace
