/*
 * Downloads settings and pictures from a real HTTP server on this machine and checks what ends up
 * in the preference store. A Remote test first sets the server's answer with serve or reply, which
 * also creates the client, then calls fetch, which connects and steps frames until the client's
 * status is no longer a waiting one. The picture test skips the client and writes the same store
 * keys itself, since MoreGame takes its links and picture addresses from there.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "frontend/MoreGame.h"
#include "frontend/SheetDataClient.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/ScopedPrefs.h"
#include "support/LocalHttpServer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;
// The client picks the row whose bundleIdentifier equals this, so the replies use it wherever a
// row is meant to match.
constexpr const char* ownApp = "com.steadyaim.game";

// A spreadsheet service on 127.0.0.1 and a client pointed at it; each test answers /exec its way.
struct Remote {
    // Several tests assert on captured messages, so logging has to be on.
    Remote() { engine::Log::setEnabled(true); }

    // Must run before fetch or any other use of client, which is null until the component is added
    // here.
    void serve(std::function<void(const httplib::Request&, httplib::Response&)> answer) {
        http.server().Get("/exec", std::move(answer));
        http.start();
        engine::GameObject& object = runtime.createObject("More Games");
        client = &object.addComponent<SheetDataClient>();
        client->webServiceUrl = http.url("/exec");
        // The ampersand and the spaces in these values are deliberate: put into a query unencoded,
        // "sheet 1&x" would end at the ampersand and x would become a parameter of its own.
        client->spreadsheetId = "sheet 1&x";
        client->worksheetName = "Settings";
        client->password = "p@ss word";
    }
    void reply(const std::string& body) {
        // The body is captured by value because the handler is called long after reply has
        // returned.
        serve([body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); });
    }

    // Runs frames at a person's machine's pace until the fetch has ended, with the real network
    // given time between frames; returns the longest frame.
    std::chrono::milliseconds fetch(float gameSecondsLimit = 30) {
        // The limit is counted in frames, not real time: 30 s at 1/60 s is about 1800 frames. When
        // it runs out the loop simply ends, and the waiting status then fails the caller's check.
        client->Connect();
        auto longest = std::chrono::milliseconds(0);
        for (int i = 0; i < static_cast<int>(gameSecondsLimit / kStep) && busy(); ++i) {
            const auto before = Clock::now();
            runtime.frame(kStep);
            longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before));
            // The pause gives the server and the transfer real time to work. It lies outside the
            // measured span, so longest holds only what the frame itself took.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return longest;
    }
    bool busy() const {
        // These must equal the client's status texts to the letter, trailing space included, or
        // fetch would stop before the reply came. Offline counts as busy so that a client that has
        // not begun yet is still stepped.
        return client->currentStatus == "Stablishing Connection... " || client->currentStatus == "Offline";
    }
    // The fallback tells a key that was never written from one saved as an empty string.
    std::string saved(const char* key) const { return engine::Prefs::store().getString(key, "(none)"); }
    bool nothingSaved() const {
        return saved(MoreGame::MoreGameLink) == "(none)" && saved(MoreGame::MoreGameImageLink) == "(none)" &&
               saved(MoreGame::Version) == "(none)";
    }

    // Members are destroyed from the last to the first: the runtime and its client go before the
    // server they talk to, and the store goes last.
    engine::ScopedPrefs prefs;
    testing_support::LocalHttpServer http;
    engine::Runtime runtime;
    SheetDataClient* client = nullptr;
    engine::LogCapture log;
};

std::string row(const std::string& app, const std::string& links, const std::string& images, const std::string& version) {
    // Values are pasted in without escaping, so an argument must not hold a quote or a backslash.
    // The Other column checks that unknown columns do no harm.
    return "{\"bundleIdentifier\": \"" + app + "\", \"MoreGamesLink\": \"" + links + "\", \"moreGamesImageLink\": \"" +
           images + "\", \"Version\": \"" + version + "\", \"Other\": \"ignored\"}";
}

TEST(RemoteSettings, TheRowOfThisAppIsSavedAndTheQueryCarriesEncodedValues) {
    Remote r;
    std::string query;
    r.serve([&query](const httplib::Request& req, httplib::Response& res) {
        // The server has already decoded these parameters, so they compare equal to the plain
        // values set in serve if the client encoded them properly.
        query = req.get_param_value("ssid") + "|" + req.get_param_value("sheet") + "|" + req.get_param_value("pass") +
                "|" + req.get_param_value("action");
        // The other app's row comes first, so a client that merely took the first row would save
        // version 9.9.
        res.set_content("[" + row("com.other.app", "o1", "oi1", "9.9") + "," +
                            row(ownApp, "https://s.example/a,https://s.example/b", "https://i.example/a.png,https://i.example/b.png", "1.4.0") +
                            "]",
                        "application/json");
    });
    r.client->debugMode = true;
    const auto longest = r.fetch();
    EXPECT_EQ(r.client->currentStatus, "Data Successfully Retrieved!");
    EXPECT_EQ(query, "sheet 1&x|Settings|p@ss word|GetData") << "values arrive whole, however they are spelt";
    EXPECT_EQ(r.saved(MoreGame::MoreGameLink), "https://s.example/a,https://s.example/b");
    EXPECT_EQ(r.saved(MoreGame::MoreGameImageLink), "https://i.example/a.png,https://i.example/b.png");
    EXPECT_EQ(r.saved(MoreGame::Version), "1.4.0");
    // Both rows are kept in memory although only one of them is saved.
    EXPECT_EQ(r.client->ssObjects.size(), 2u);
    EXPECT_TRUE(r.log.contains("Connecting to webservice on "));
    // The text searched for is the end of the percent-encoded password, the form it has inside a
    // query: the space in "p@ss word" becomes %20.
    for (const auto& line : r.log.lines())
        EXPECT_EQ(line.text.find("ss%20word"), std::string::npos) << "the password is never logged: " << line.text;
    // A request made on the frame's own thread would show up here as one long frame.
    EXPECT_LT(longest.count(), 50) << "a frame waited on the network";
}

TEST(RemoteSettings, RowsOfOtherAppsAndEmptyCellsFollowTheTableRules) {
    struct Case {
        std::string reply;
        std::string links, images, version;
    };
    const Case cases[] = {
        // No row of this app: the first row is used.
        {"[" + row("com.a", "l1", "i1", "2.0") + "," + row("com.b", "l2", "i2", "3.0") + "]", "l1", "i1", "2.0"},
        // An empty picture cell: neither list is saved, the version still is.
        {"[" + row(ownApp, "l1", "", "2.1") + "]", "(none)", "(none)", "2.1"},
        // An empty version: the lists are saved, the version is not.
        {"[" + row(ownApp, "l1", "i1", "") + "]", "l1", "i1", "(none)"},
        // Missing cells count as empty; an empty sheet changes nothing.
        {"[{\"bundleIdentifier\": \"com.steadyaim.game\"}]", "(none)", "(none)", "(none)"},
        {"[]", "(none)", "(none)", "(none)"},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so values saved by one reply cannot be mistaken for the
        // result of the next.
        Remote r;
        r.reply(c.reply);
        r.fetch();
        // Even an empty sheet or a row without cells is a successful fetch; only the saved values
        // differ.
        EXPECT_EQ(r.client->currentStatus, "Data Successfully Retrieved!") << c.reply;
        EXPECT_EQ(r.saved(MoreGame::MoreGameLink), c.links) << c.reply;
        EXPECT_EQ(r.saved(MoreGame::MoreGameImageLink), c.images) << c.reply;
        EXPECT_EQ(r.saved(MoreGame::Version), c.version) << c.reply;
    }
}

TEST(RemoteSettings, ABadReplySavesNothingAndSaysWhy) {
    struct Case {
        std::string name;
        std::function<void(const httplib::Request&, httplib::Response&)> answer;
        std::string status;  // the start of it
    };
    const std::string good = "[" + row(ownApp, "l", "i", "5.0") + "]";
    // The replies fail at different stages. A bare JSON string is taken as the service's own error
    // message, a reply of the wrong shape is a data error, and a transfer that breaks off, is too
    // large or ends in a bad status is a connection error. The 20 MB reply is blanks followed by a
    // valid empty array, so it is the size that gets it refused, not the syntax.
    const Case cases[] = {
        {"wrong password", [](const httplib::Request&, httplib::Response& res) { res.set_content("\"Incorrect Password.\"", "application/json"); },
         "Connection error: Incorrect Password."},
        {"not JSON", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>oops</html>", "text/html"); },
         "Data error: could not parse retrieved data as json."},
        {"an object", [](const httplib::Request&, httplib::Response& res) { res.set_content("{\"rows\": []}", "application/json"); },
         "Data error: could not parse retrieved data as json."},
        {"rows that are not objects", [](const httplib::Request&, httplib::Response& res) { res.set_content("[1, 2]", "application/json"); },
         "Data error: could not parse retrieved data as json."},
        {"a cell too long", [](const httplib::Request&, httplib::Response& res) {
             // The row is well formed apart from one cell of 5000 characters. That cell rejects
             // the whole reply, so version 5.0 is not saved either.
             res.set_content("[" + row(ownApp, std::string(5000, 'l'), "i", "5.0") + "]", "application/json"); },
         "Data error: could not parse retrieved data as json."},
        {"20 MB", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(20u << 20, ' ') + "[]", "application/json"); },
         "Connection error after"},
        {"a server error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; },
         "Connection error after"},
        {"a redirect to another scheme", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); },
         "Connection error after"},
    };
    for (const Case& c : cases) {
        Remote r;
        r.serve(c.answer);
        r.fetch();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test; the rest of the status is left open.
        EXPECT_EQ(r.client->currentStatus.rfind(c.status, 0), 0u) << c.name << ": " << r.client->currentStatus;
        EXPECT_TRUE(r.nothingSaved()) << c.name;
        // At least one error, since a failure may be logged in more than one message.
        EXPECT_GE(r.log.errorCount(), 1) << c.name;
    }
    (void)good;
}

TEST(RemoteSettings, ARefusedConnectionIsAConnectionError) {
    Remote r;
    // The answer is never used, but reply is what creates the client whose address is replaced
    // below.
    r.reply("[]");
    const int closedPort = testing_support::closedPort();
    r.client->webServiceUrl = "http://127.0.0.1:" + std::to_string(closedPort) + "/exec";
    r.fetch();
    EXPECT_EQ(r.client->currentStatus.rfind("Connection error after", 0), 0u) << r.client->currentStatus;
    EXPECT_TRUE(r.nothingSaved());
}

// The wait is on game time: a server that accepts and never answers is given up on after
// maxWaitTime seconds of play, however slow the frames.
TEST(RemoteSettings, ASilentServerIsGivenUpOnAfterTheWaitInGameTime) {
    Remote r;
    // Atomic because the test writes it while the server's thread is reading it.
    std::atomic<bool> release{false};
    r.serve([&release](const httplib::Request&, httplib::Response& res) {
        // Bounded at 3000 × 5 ms, or 15 s, so the handler ends even if release is never set.
        for (int i = 0; i < 3000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.set_content("[]", "application/json");
    });
    // Half speed tells the two clocks apart: 19 s of frames are 9.5 s of game time, still short of
    // the wait of 10, whereas a wait in unscaled time would be over. The next 1.2 s bring game
    // time to 10.1 s.
    r.runtime.setTimeScale(0.5f);
    r.client->Connect();
    r.runtime.advanceSeconds(19, kStep);  // 9.5 seconds of game time
    EXPECT_EQ(r.client->currentStatus, "Stablishing Connection... ");
    r.runtime.advanceSeconds(1.2f, kStep);
    EXPECT_EQ(r.client->currentStatus.rfind("Connection error after10", 0), 0u) << r.client->currentStatus;
    EXPECT_TRUE(r.log.contains("Max wait time reached, connection aborted."));
    EXPECT_TRUE(r.nothingSaved());
    // Lets the handler return now, so that stopping the server does not have to sit out its 15 s.
    release = true;
}

// Output callback for the PNG writer. The context is the string being filled, and appending gives
// the right result whether the bytes arrive in one call or in several.
void writeBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::string png(int width, int height) {
    std::string out;
    // Four bytes a pixel, all 200: a 64×32 picture takes 8192 bytes, and a row of it is 64 × 4 =
    // 256 bytes long.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4), 200);
    stbi_write_png_to_func(&writeBytes, &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

// A PNG header claiming 10000×10000 pixels, and nothing after it.
std::string hugeHeader() {
    std::string small = png(2, 2);
    // 33 bytes are the 8-byte PNG signature and the whole IHDR chunk: 4 of length, 4 of type, 13
    // of data and 4 of checksum. Width sits at offset 16 and height at 20.
    std::string header = small.substr(0, 33);
    auto put = [&header](std::size_t at, std::uint32_t v) {
        // PNG numbers are big-endian, so the highest byte goes first: 10000 is 0x2710 and is
        // written as 00 00 27 10.
        for (int i = 0; i < 4; ++i) header[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    };
    put(16, 10000);
    put(20, 10000);
    return header;
}

TEST(PromotedGames, PicturesAreDecodedWithLimitsIntoTheirSlots) {
    engine::ScopedPrefs prefs;
    testing_support::LocalHttpServer http;
    const std::string good = png(64, 32);
    http.server().Get("/good.png", [&good](const httplib::Request&, httplib::Response& res) { res.set_content(good, "image/png"); });
    http.server().Get("/huge.png", [](const httplib::Request&, httplib::Response& res) { res.set_content(hugeHeader(), "image/png"); });
    http.server().Get("/cut.png", [&good](const httplib::Request&, httplib::Response& res) {
        // Half of the file keeps the true 64×32 header, so the size limit lets it through and the
        // decoding itself has to fail.
        res.set_content(good.substr(0, good.size() / 2), "image/png");
    });
    http.start();
    // Both lists must be in the store before the component is switched on. Each holds three
    // comma-separated entries, and the pictures are ordered bad, good, bad.
    engine::Prefs::store().setString(MoreGame::MoreGameLink, "https://s.example/1,https://s.example/2,https://s.example/3");
    engine::Prefs::store().setString(MoreGame::MoreGameImageLink,
                                     http.url("/huge.png") + "," + http.url("/good.png") + "," + http.url("/cut.png"));
    engine::LogCapture log;
    engine::Runtime runtime;
    engine::GameObject& object = runtime.createObject("More Games");
    // The object is hidden while the component is added, so the shorter loading time is in place
    // before the component starts.
    object.setActive(false);
    auto& more = object.addComponent<MoreGame>();
    more.moreGameLoadingTime = 1;
    object.setActive(true);
    // The first loop needs only game time, until all three addresses have been logged. The second
    // waits on the network as well, so it sleeps between frames until both bad pictures have been
    // reported.
    for (int i = 0; i < 2000 && log.count("ImageURL:") < 3; ++i) runtime.frame(kStep);
    for (int i = 0; i < 2000 && log.errorCount() < 2; ++i) {
        runtime.frame(kStep);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // The two errors may come before the good picture is done, so more frames follow; they would
    // also bring out an unexpected third error.
    for (int i = 0; i < 100; ++i) runtime.frame(kStep);
    ASSERT_EQ(MoreGame::MoreGameLinks.size(), 3u);
    ASSERT_EQ(MoreGame::moreGameImage.size(), 3u);
    // A refused picture leaves its slot empty instead of moving the later ones up, so the good one
    // stays at index 1.
    EXPECT_FALSE(MoreGame::moreGameImage[0].has_value()) << "a 100-megapixel picture is refused";
    ASSERT_TRUE(MoreGame::moreGameImage[1].has_value());
    EXPECT_EQ(MoreGame::moreGameImage[1]->width, 64);
    EXPECT_EQ(MoreGame::moreGameImage[1]->height, 32);
    EXPECT_FALSE(MoreGame::moreGameImage[2].has_value()) << "a truncated picture is refused";
    EXPECT_TRUE(log.contains("10000×10000 pixels is larger than 4096×4096"));
    // Exactly one error for each refused picture and none for the good one.
    EXPECT_EQ(log.errorCount(), 2);
}

}  // namespace
