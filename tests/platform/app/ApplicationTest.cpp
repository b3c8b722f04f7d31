/*
 * Checks which web addresses the application agrees to open, and what it passes on to the host
 * that does the opening. A fake host writes each call into a separate struct, so a test can still
 * inspect the calls after handing the host over. The address check comes first, then the host, and
 * only a successful open changes the remembered address.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/app/Application.h"

using engine::Application;

namespace {

struct HostCalls {
    std::vector<std::string> opened;
    std::vector<bool> screenSleep;
    // Switched off in the middle of a test to make the host report a failed open.
    bool openSucceeds = true;
};

class FakeHost : public engine::ApplicationHost {
public:
    explicit FakeHost(HostCalls& calls) : calls_(calls) {}
    bool openURL(const std::string& url) override {
        calls_.opened.push_back(url);
        return calls_.openSucceeds;
    }
    void setScreenSleepAllowed(bool allowed) override { calls_.screenSleep.push_back(allowed); }

private:
    // Refers to the test's struct, which must be declared before the application that owns this
    // host so that it outlives it.
    HostCalls& calls_;
};

}  // namespace

TEST(Application, OnlyHttpAndHttpsAddressesWithAHostOpen) {
    // The scheme is matched without regard to case, and a port, a fragment, a user part or a query
    // directly after the host are all accepted.
    for (const char* url : {"http://example.com", "https://example.com/store/apps/details?id=com.steadyaim.game",
                            "HTTPS://EXAMPLE.COM", "hTTp://example.com:8080/a#b", "https://user@example.com/",
                            "https://example.com?x=%20y"})
        EXPECT_TRUE(Application::isOpenableURL(url)) << url;

    // The prefix has 20 characters, so the whole address has 5020 and is refused for its length
    // alone.
    const std::string tooLong = "https://example.com/" + std::string(5000, 'a');
    // Covers other schemes, incomplete slashes, leading characters, spaces, control and non-ASCII
    // bytes, and hosts that are empty once a user or port is taken away. The explicit length of 20
    // keeps the embedded zero byte, at which the string would otherwise end.
    const std::vector<std::string> refused = {
         "", "file:///etc/passwd", "javascript:alert(1)", "mailto:someone@example.com", "http://a b",
          "https://example.com/\n", "https://example.com/\r\nX: y", std::string("https://exa\0mple.com", 20),
          "https://example.com/\x7f", "https://example.com/caf\xc3\xa9", "http:example.com", "http:/example.com",
          "https://", "https:///path", "https://user@/", "https://:443/", "httpx://example.com", "ftp://example.com",
          " https://example.com", "https//example.com", "-https://example.com", tooLong};
    for (const std::string& url : refused)
        EXPECT_FALSE(Application::isOpenableURL(url)) << url;
}

TEST(Application, HeadlessOpeningOnlyLogsAndRemembersTheAddress) {
    engine::LogCapture log;
    // Without a host nothing is really opened, but a valid address still counts as a success.
    Application app({});
    EXPECT_TRUE(app.openURL("https://example.com/privacy"));
    EXPECT_EQ(app.lastOpenedURL(), "https://example.com/privacy");
    EXPECT_TRUE(log.contains("opening https://example.com/privacy"));

    // The escape byte must appear in the log as the readable text \x1b, not as a raw byte. The
    // refused address does not replace the remembered one.
    EXPECT_FALSE(app.openURL("file:///etc/passwd\x1b[2J"));
    EXPECT_EQ(app.lastOpenedURL(), "https://example.com/privacy");
    EXPECT_TRUE(log.contains("refusing to open 'file:///etc/passwd\\x1b[2J': only http and https addresses open"));
    EXPECT_EQ(log.errorCount(), 1);
}

TEST(Application, TheHostOpensOnlyCheckedAddressesAndKeepsTheScreenAwake) {
    HostCalls calls;
    Application app({}, std::make_unique<FakeHost>(calls));
    // Creating the application with a host is enough to turn screen sleep off; no call is needed.
    EXPECT_EQ(calls.screenSleep, std::vector<bool>{false});
    EXPECT_FALSE(app.screenSleepAllowed());

    EXPECT_FALSE(app.openURL("javascript:alert(1)"));
    EXPECT_TRUE(app.openURL("https://example.com/a"));
    // The host is still asked about the second address and it is recorded, but because the open
    // fails the remembered address stays the first one.
    calls.openSucceeds = false;
    EXPECT_FALSE(app.openURL("https://example.com/b"));
    EXPECT_EQ(calls.opened, (std::vector<std::string>{"https://example.com/a", "https://example.com/b"}));
    EXPECT_EQ(app.lastOpenedURL(), "https://example.com/a");

    app.setScreenSleepAllowed(true);
    EXPECT_EQ(calls.screenSleep, (std::vector<bool>{false, true}));
}

TEST(Application, IdentityQuitAndDataDirectory) {
    Application app({.dataDirectory = "/tmp/saves"});
    EXPECT_EQ(app.identifier(), "com.steadyaim.game");
    EXPECT_EQ(app.version(), STEADY_TEST_PROJECT_VERSION);
    EXPECT_EQ(app.dataDirectory(), "/tmp/saves");
    EXPECT_FALSE(app.isQuitting());
    // With no loop running, quitting shows only as the flag that isQuitting reads.
    app.quit();
    EXPECT_TRUE(app.isQuitting());
}
