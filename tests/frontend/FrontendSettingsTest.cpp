/*
 * Checks how JSON settings become page addresses and a password, and what is left of them when the
 * JSON is bad. Most tests build a text with settingsJson, send it through parse and compare the
 * first collected error word for word. Two go through a real file instead, the shipped one and a
 * broken one in a temporary folder. The last test reaches the settings through a Runtime, so it
 * also covers the single read and the logging.
 */
#include "frontend/FrontendSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/app/Application.h"
#include "platform/scene_io/AssetLoaders.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/LoadError.h"
#include "support/TempDir.h"

namespace {

// Both parameters are raw JSON fragments. pages is a whole value, quotes included, so passing 3
// yields a number; remote is spliced in as one or more complete members of remoteSettings. The
// remaining fields are fixed and acceptable, so a refusal comes from the fragment under test.
std::string settingsJson(const std::string& pages = "\"https://store.example/store/apps/details\"",
                         const std::string& remote = "\"password\": \"from-file\"") {
    return "{ \"applicationIdentifier\": \"com.example.app\", \"applicationVersion\": \"2.0\", "
           "\"storeDetailsPageUrl\": " + pages + ", \"menuDeveloperPageUrl\": \"\", "
           "\"popupDeveloperPageUrl\": \"\", \"menuPrivacyPageUrl\": \"\", \"popupPrivacyPageUrl\": \"\", "
           "\"remoteSettings\": { \"webServiceUrl\": \"https://sheet.example/exec\", \"spreadsheetId\": \"abc\", "
           "\"worksheetName\": \"Settings\", " + remote + " } }";
}

std::optional<FrontendSettings> parse(const std::string& json, engine::LoadErrors& errors) {
    // Syntax errors and field errors land in the same list, so the caller gets an empty optional
    // either way and reads errors for the reason.
    auto value = engine::parseJson(json, "settings.json", errors);
    if (!value) return std::nullopt;
    return FrontendSettings::fromValue(*value, "settings.json", errors);
}

TEST(FrontendSettings, TheShippedFileReadsAndItsPagesAreOpenable) {
    engine::LoadErrors errors;
    auto s = FrontendSettings::readFile(testing_support::dataDir() / "settings.json", "data/settings.json", errors);
    // Fatal because the lines below dereference s.
    ASSERT_TRUE(s) << (errors.empty() ? "" : errors.all().front().text());
    for (const std::string* page : {&s->StoreDetailsPageUrl, &s->MenuDeveloperPageUrl, &s->PopupDeveloperPageUrl,
                                    &s->MenuPrivacyPageUrl, &s->PopupPrivacyPageUrl})
        EXPECT_TRUE(engine::Application::isOpenableURL(*page)) << *page;
    EXPECT_EQ(s->storeDetailsPage("com.steadyaim.game"),
              "https://apps.steadyaim.example/store/apps/details?id=com.steadyaim.game");
    EXPECT_TRUE(s->remote.password.empty()) << "no password is shipped in the file";
}

TEST(FrontendSettings, ABadFileIsRefusedNamingThePlaceAndTheProblem) {
    struct Case {
        std::string json;
        std::string error;
    };
    // Each text is paired with its first error only. In the last case the identifier is empty yet
    // the complaint is about the absent version, so an empty text is accepted there while a
    // missing field is not.
    const Case cases[] = {
        {"[1]", "settings.json: expected an object of settings, got array"},
        {settingsJson("\"javascript:alert(1)\""),
         "settings.json: /storeDetailsPageUrl: \"javascript:alert(1)\" is not an http or https address"},
        {settingsJson("\"file:///etc/passwd\""),
         "settings.json: /storeDetailsPageUrl: \"file:///etc/passwd\" is not an http or https address"},
        {settingsJson("3"), "settings.json: /storeDetailsPageUrl: expected a text, got integer"},
        {settingsJson("\"\"", "\"password\": \"\", \"proxy\": \"x\""), "settings.json: /remoteSettings/proxy: unknown field"},
        {settingsJson("\"\"", "\"pass\": \"\""), "settings.json: /remoteSettings/pass: unknown field"},
        {"{ \"applicationIdentifier\": \"\" }", "settings.json: /applicationVersion: missing"},
    };
    for (const Case& c : cases) {
        engine::LoadErrors errors;
        EXPECT_FALSE(parse(c.json, errors)) << c.json;
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_EQ(errors.all().front().text(), c.error) << c.json;
    }
}

TEST(FrontendSettings, ThePasswordMayComeFromTheEnvironmentInstead) {
    engine::LoadErrors errors;
    // With both members given, the variable wins when it is set and the file's password is the
    // fallback. The text is parsed anew after each change, and the variable is cleared before and
    // after so that the process environment neither decides nor keeps anything.
    const std::string remote = "\"password\": \"from-file\", \"passwordEnvironment\": \"STEADY_TEST_SHEET_PASSWORD\"";
    ::unsetenv("STEADY_TEST_SHEET_PASSWORD");
    EXPECT_EQ(parse(settingsJson("\"\"", remote), errors)->remote.password, "from-file");
    ::setenv("STEADY_TEST_SHEET_PASSWORD", "s3cret", 1);
    EXPECT_EQ(parse(settingsJson("\"\"", remote), errors)->remote.password, "s3cret");
    ::unsetenv("STEADY_TEST_SHEET_PASSWORD");
    EXPECT_TRUE(errors.empty());
}

// A runtime reads the file once; when it cannot, the error is logged once and nothing opens.
TEST(FrontendSettings, ABrokenFileInTheDataFolderLeavesEveryAddressEmpty) {
    testing_support::TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the runtime looks for it.
    std::ofstream(dir / "settings.json") << "{ \"applicationIdentifier\": 3 }";
    engine::LogCapture log;
    engine::Runtime runtime;
    engine::AssetKinds::installAll(runtime, dir.path());
    EXPECT_TRUE(FrontendSettings::of(runtime).StoreDetailsPageUrl.empty());
    // Counted after the first access and compared again after two more, so a second read of the
    // broken file would show as extra errors.
    const int errors = log.errorCount();
    EXPECT_GT(errors, 0);
    EXPECT_TRUE(log.contains("settings.json: /applicationIdentifier: expected a text, got integer"));
    // With no base address the result is empty, not a bare query holding only the id.
    EXPECT_TRUE(FrontendSettings::of(runtime).storeDetailsPage("com.x").empty());
    EXPECT_EQ(FrontendSettings::identifier(runtime), std::string(engine::Application::defaultIdentifier));
    EXPECT_EQ(log.errorCount(), errors) << "the file is read once";
}

}  // namespace
