/*
 * Checks how ad settings are read from a JSON file and from environment variables, and how bad
 * values are reported. Both readers return an empty result on failure and put the details in a
 * LoadErrors. Names that are not given keep the value they had.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/ads_sdk/SdkSettings.h"
#include "platform/scene_io/LoadError.h"
#include "support/TempDir.h"

using engine::LoadErrors;
using engine::ads::SdkSettings;

namespace {

// Gives an empty string when there are no errors, so it can be printed in any failure message.
std::string firstError(const LoadErrors& errors) { return errors.empty() ? "" : errors.all().front().text(); }

TEST(SdkSettings, AFileSetsWhatItNamesAndTheRestKeepsItsDefaults) {
    testing_support::TempDir dir;
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before it is read.
    std::ofstream(dir / "ads.json") << R"({"fillRate": 0.25, "latencySeconds": 2, "failToOpen": true, "seed": 9})";
    LoadErrors errors;
    auto settings = SdkSettings::fromFile(dir.path(), "ads.json", errors);
    ASSERT_TRUE(settings) << firstError(errors);
    EXPECT_EQ(settings->fillRate, 0.25);
    EXPECT_EQ(settings->latencySeconds, 2);
    EXPECT_TRUE(settings->failToOpen);
    EXPECT_EQ(settings->seed, 9u);
    EXPECT_EQ(settings->loadError, 0);
    EXPECT_EQ(settings->adSeconds, SdkSettings{}.adSeconds);
}

TEST(SdkSettings, ABadFileNamesTheFileTheFieldAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The misspelt "fillrate" shows that names are matched by case and that unknown ones are
    // refused.
    for (const Case& c : {Case{R"({"fillRate": 1.5})", "ads.json: /fillRate: expected a number from 0 to 1"},
                          Case{R"({"failToOpen": 1})", "ads.json: /failToOpen: expected true or false"},
                          Case{R"({"loadError": 2.5})", "ads.json: /loadError: expected an error code from 0 to 1000"},
                          Case{R"({"fillrate": 1})", "ads.json: /fillrate: unknown ad setting"},
                          Case{R"([1])", "ads.json: expected an object of ad settings"},
                          Case{R"({"fillRate": )", "ads.json: line 1"}}) {
        testing_support::TempDir dir;
        std::ofstream(dir / "ads.json") << c.json;
        LoadErrors errors;
        EXPECT_FALSE(SdkSettings::fromFile(dir.path(), "ads.json", errors)) << c.json;
        EXPECT_NE(firstError(errors).find(c.error), std::string::npos) << firstError(errors);
    }
}

TEST(SdkSettings, TheEnvironmentWinsOverTheFileAndABadValueNamesItsVariable) {
    ::setenv("STEADY_ADS_FILL_RATE", "0", 1);
    ::setenv("STEADY_ADS_FAIL_TO_OPEN", "true", 1);
    LoadErrors errors;
    auto settings = SdkSettings::withEnvironment(SdkSettings{}, errors);
    ASSERT_TRUE(settings) << firstError(errors);
    EXPECT_EQ(settings->fillRate, 0);
    EXPECT_TRUE(settings->failToOpen);

    ::setenv("STEADY_ADS_LATENCY", "soon", 1);
    EXPECT_FALSE(SdkSettings::withEnvironment(SdkSettings{}, errors));
    // The same error list is used twice and firstError reads its oldest entry, so the successful
    // call above must have added none.
    EXPECT_NE(firstError(errors).find("STEADY_ADS_LATENCY: expected seconds from 0 to 60, got 'soon'"),
              std::string::npos)
        << firstError(errors);
    // Environment variables belong to the whole process and would otherwise change the tests that
    // run later.
    for (const char* name : {"STEADY_ADS_FILL_RATE", "STEADY_ADS_FAIL_TO_OPEN", "STEADY_ADS_LATENCY"}) ::unsetenv(name);
}

}  // namespace
