#include "platform/net/WebClient.h"

#include <gtest/gtest.h>
#include <link.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/Runtime.h"
#include "support/LocalHttpServer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;

// Runs frames until the request is done or `limit` of real time has passed; returns the
// longest frame seen, which shows whether the main loop ever waited on the network.
std::chrono::milliseconds runUntilDone(engine::Runtime& runtime, const engine::WebRequest& request,
                                       std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    auto longest = std::chrono::milliseconds(0);
    // A real-time deadline, so a request that never finishes fails the test instead of hanging it.
    const auto end = Clock::now() + limit;
    while (!request.done() && Clock::now() < end) {
        const auto before = Clock::now();
        runtime.frame(kStep);
        // Only the frame is timed, without the sleep below, and the cast drops fractions of a
        // millisecond.
        longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before));
        // Gives the network time to progress; without it the loop would spin through frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return longest;
}

bool libcurlLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && std::string(info->dlpi_name).find("libcurl") != std::string::npos)
                *static_cast<bool*>(out) = true;
            return 0;
        },
        &found);
    return found;
}

// Order matters: client is obtained from runtime and so must follow it, and http, declared first,
// is destroyed last, after the runtime that talks to it.
struct Net {
    testing_support::LocalHttpServer http;
    engine::Runtime runtime;
    engine::WebClient& client = engine::WebClient::of(runtime);
};

// Every start of the game would pay for libcurl and the libraries under it; only a client that
// is made loads it. (First in this file: it must run before any other test has made a client.)
TEST(WebClient, LibcurlIsLoadedByTheFirstClientNotAtStart) {
    EXPECT_FALSE(libcurlLoaded());
    Net n;
    EXPECT_TRUE(libcurlLoaded());
    n.http.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    n.http.start();
    auto request = n.client.get(n.http.url("/hello"));
    runUntilDone(n.runtime, *request);
    EXPECT_TRUE(request->ok()) << request->error();
}

TEST(WebClient, FetchesAReplyOnTheWorkerAndHandsItOverOnTheMainLoop) {
    Net n;
    n.http.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("[{\"a\": 1}]", "application/json");
    });
    n.http.start();
    auto request = n.client.get(n.http.url("/hello"));
    EXPECT_FALSE(request->done()) << "nothing is finished before a frame hands it over";
    runUntilDone(n.runtime, *request);
    ASSERT_TRUE(request->done());
    EXPECT_TRUE(request->ok()) << request->error();
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text(), "[{\"a\": 1}]");
    EXPECT_EQ(n.client.pending(), 0);
}

TEST(WebClient, FailuresAreReportedNotThrown) {
    Net n;
    n.http.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    n.http.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        // 3 MiB, or 3145728 bytes, against the limit of 1048576 named in the expected error.
        res.set_content(std::string(3u << 20, 'x'), "text/plain");
    });
    n.http.server().Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
        // A chunked reply announces no total length, so the limit has to be noticed while data
        // arrives. Blocks of 65536 bytes are sent up to 4 MiB; sixteen of them make exactly
        // 1048576, and the seventeenth goes over.
        res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            const std::string block(64 * 1024, 'y');
            if (offset < (4u << 20)) sink.write(block.data(), block.size());
            else sink.done();
            return true;
        });
    });
    n.http.server().Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) {
        // The first address is plain http and only the redirect leads to another scheme, so
        // checking the address passed to get is not enough.
        res.set_redirect("file:///etc/passwd");
    });
    n.http.server().Get("/ftp", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("ftp://127.0.0.1/x");
    });
    n.http.start();

    const int closedPort = testing_support::closedPort();
    struct Case {
        std::string url;
        // Empty means that some message is required but its wording is left open.
        std::string error;
    };
    const Case cases[] = {
        {n.http.url("/missing"), "HTTP 404"},
        {n.http.url("/big"), "the reply is larger than 1048576 bytes"},
        {n.http.url("/chunked"), "the reply is larger than 1048576 bytes"},
        {n.http.url("/elsewhere"), ""},
        {n.http.url("/ftp"), ""},
        {"file:///etc/passwd", "only http and https addresses are fetched"},
        {"javascript:alert(1)", "only http and https addresses are fetched"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", ""},
    };
    for (const Case& c : cases) {
        auto request = n.client.get(c.url);
        runUntilDone(n.runtime, *request);
        // A request that is not done after the default 5 seconds ends the test here, as its other
        // values would mean nothing yet.
        ASSERT_TRUE(request->done()) << c.url;
        EXPECT_FALSE(request->ok()) << c.url;
        EXPECT_TRUE(request->text().empty() || !request->ok()) << c.url;
        if (!c.error.empty()) EXPECT_EQ(request->error(), c.error) << c.url;
        else EXPECT_FALSE(request->error().empty()) << c.url;
    }
}

TEST(WebClient, ASilentServerNeverHoldsUpAFrameAndCancellingEndsTheWait) {
    Net n;
    std::atomic<bool> release{false};
    n.http.server().Get("/silent", [&release](const httplib::Request&, httplib::Response& res) {
        // Holds the reply back for up to 500 x 10 ms = 5 s, longer than both waits below together,
        // unless released earlier.
        for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.set_content("late", "text/plain");
    });
    n.http.start();
    auto request = n.client.get(n.http.url("/silent"));
    // This limit is meant to run out: 300 ms of frames pass with the request still open.
    const auto longest = runUntilDone(n.runtime, *request, std::chrono::milliseconds(300));
    EXPECT_FALSE(request->done());
    EXPECT_LT(longest.count(), 50) << "a frame waited on the network";
    n.client.cancel(request);
    // Two seconds is less than the handler's delay, so finishing in time must come from the
    // cancellation and not from the late reply.
    runUntilDone(n.runtime, *request, std::chrono::milliseconds(2000));
    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->error(), "cancelled");
    // Lets the handler leave its loop at once, so that shutting down the server need not wait out
    // the rest of the 5 s.
    release = true;
}

}  // namespace
