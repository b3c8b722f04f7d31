#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/EngineFixture.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/App.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::app;

namespace {

// What the probe component saw; it outlives the app's runtime.
struct Record {
    int updates = 0;
    std::vector<float> deltas;
    std::vector<bool> pauses;
    int quits = 0;
    // The default of -1 matches no update, because the count is raised to 1 before it is first
    // compared.
    int quitAtUpdate = -1;
};

// Pause and quit each leave one preference and one analytics event, so a test can tell from the
// files alone which callbacks ran.
class Probe : public Behaviour {
public:
    explicit Probe(Record& record) : record_(record) {}
    void update() override {
        // Counting comes first, so quitAtUpdate is 1-based: a value of 3 quits during the third
        // update.
        ++record_.updates;
        record_.deltas.push_back(time().unscaledDeltaTime());
        if (record_.updates == record_.quitAtUpdate) runtime().services().get<Application>().quit();
    }
    void onApplicationPause(bool paused) override {
        record_.pauses.push_back(paused);
        // A resume is recorded but writes nothing, so the files show pauses only.
        if (!paused) return;
        Prefs::store().setInt("PauseSeen", 1);
        runtime().services().get<Analytics>().logEvent("app_paused");
    }
    void onApplicationQuit() override {
        ++record_.quits;
        // Saves the update count rather than a flag, which lets a test read from disk how many
        // frames had run at the quit.
        Prefs::store().setInt("QuitSeen", record_.updates);
        runtime().services().get<Analytics>().logEvent("app_quit");
    }

private:
    Record& record_;
};

struct AppTest : ::testing::Test {
    AppTest() {
        options.headless = true;
        options.dataDirectory = tmp / "saves";
        options.gameData = testing_support::dataDir();
        // Only the console is silenced; the capture below still receives the messages the tests
        // look for. The destructor switches the console back on for later tests.
        Log::setConsole(false);
    }
    ~AppTest() override { Log::setConsole(true); }

    // Three scenes like the build's, each with a probe in it.
    Module scenes() {
        return [this](App& app) {
            auto source = std::make_unique<engine_test::ScriptedScenes>();
            for (std::string name : {"Splash", "Main", "Gameplay"})
                source->add(name, [this, name](Scene& scene) {
                    // Set when the scene is built, so it tells which scene the application chose
                    // to start.
                    started = name;
                    scene.createObject(name + " probe").addComponent<Probe>(record);
                    return true;
                });
            app.runtime().scenes().setSource(std::move(source));
        };
    }

    int runApp(std::vector<Module> extra = {}) {
        App app(options);
        // The scene source goes in front, so that it is installed before a test's own modules run.
        extra.insert(extra.begin(), scenes());
        // A failed start returns its code without entering the loop. Either way the application is
        // destroyed on return, which closes its store.
        if (const int code = app.start(extra); code != exitSuccess) return code;
        return app.run();
    }

    testing_support::TempDir tmp;
    LaunchOptions options;
    Record record;
    std::string started;
    LogCapture log;
};

// A file that cannot be opened yields an empty list, so a missing file shows up as a wrong line
// count.
std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(AppTest, HeadlessRunsExactlyTheRequestedFramesAtAFixedStep) {
    // Zero frames is a valid request: no update runs, yet the scene is still started and hears of
    // the quit.
    for (int frames : {0, 1, 7}) {
        record = {};
        options.frames = frames;
        EXPECT_EQ(runApp(), exitSuccess);
        EXPECT_EQ(record.updates, frames);
        EXPECT_EQ(record.deltas, std::vector<float>(static_cast<size_t>(frames), App::headlessStep));
        EXPECT_EQ(record.quits, 1) << "the scene hears of the quit once";
        EXPECT_EQ(started, "Splash");
    }
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(AppTest, QuittingFromGameCodeEndsTheLoopAfterThatFrameAndSavesProgress) {
    // No frame limit is set here, so the quit from game code is what ends the loop.
    record.quitAtUpdate = 3;
    options.scene = "Gameplay";
    EXPECT_EQ(runApp(), exitSuccess);
    EXPECT_EQ(started, "Gameplay");
    EXPECT_EQ(record.updates, 3);
    EXPECT_EQ(record.quits, 1);

    EXPECT_FALSE(Prefs::installed()) << "the app closes the store it opened";
    auto store = PreferenceStore::open(tmp / "saves" / "prefs.db");
    EXPECT_EQ(store->getInt("QuitSeen", -1), 3);
    const auto lines = readLines(tmp / "saves" / "analytics.jsonl");
    // One line means that the quit was logged once and that no pause was logged on the way out.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("event":"app_quit")"), std::string::npos) << lines[0];
}

TEST_F(AppTest, AnInterruptEndsAHeadlessRunLikeAQuit) {
    options.frames = 100;
    const Module interrupter = [](App& app) {
        app.runtime().addHook(FramePhase::EndOfFrame, [&runtime = app.runtime()] {
            // The raise returns only after the handler has run, so the interrupt is noted within
            // frame 2 and no third update follows.
            if (runtime.time().frameCount() == 2) std::raise(SIGINT);
        });
    };
    EXPECT_EQ(runApp({interrupter}), exitSuccess);
    EXPECT_EQ(record.updates, 2);
    EXPECT_EQ(record.quits, 1);
    EXPECT_EQ(PreferenceStore::open(tmp / "saves" / "prefs.db")->getInt("QuitSeen", -1), 2);
    // The call returns the handler that was installed until now, which is how the restored default
    // can be seen.
    EXPECT_EQ(std::signal(SIGINT, SIG_DFL), SIG_DFL) << "the handler before the run is back";
}

TEST_F(AppTest, ServicesAreReadyWhenModulesRun) {
    options.seed = 42;
    options.frames = 1;
    // The expectations sit inside a module; without this flag the test would pass if that module
    // were never called.
    bool checked = false;
    EXPECT_EQ(runApp({[&](App& app) {
                  auto& application = app.runtime().services().get<Application>();
                  EXPECT_EQ(application.identifier(), "com.steadyaim.game");
                  EXPECT_EQ(application.version(), STEADY_TEST_PROJECT_VERSION);
                  EXPECT_EQ(application.dataDirectory(), tmp / "saves");
                  EXPECT_NE(app.runtime().services().find<Analytics>(), nullptr);
                  EXPECT_EQ(app.window(), nullptr);
                  EXPECT_TRUE(Prefs::installed());
                  EXPECT_EQ(Prefs::store().file(), tmp / "saves" / "prefs.db");
                  // A generator with the same seed must give the same first number, which also
                  // means that nothing drew from the runtime's generator before the modules ran.
                  Random expected(42);
                  EXPECT_EQ(app.runtime().random().range(0, 1 << 30), expected.range(0, 1 << 30));
                  checked = true;
              }}),
              exitSuccess);
    EXPECT_TRUE(checked);
}

TEST_F(AppTest, StartUpProblemsAreNamedAndGiveTheirExitCodes) {
    // A regular file on the path makes it impossible to create a folder below it, which gives the
    // "Not a directory" case.
    std::ofstream(tmp / "file") << "x";
    struct Case {
        const char* what;
        std::function<void(LaunchOptions&)> change;
        int exitCode;
        std::string error;
    };
    const Case cases[] = {
        {"unknown scene", [](LaunchOptions& o) { o.scene = "Nope"; }, exitUsage,
         "unknown scene 'Nope' (scenes: Splash, Main, Gameplay)"},
        {"scene names are exact", [](LaunchOptions& o) { o.scene = "main"; }, exitUsage,
         "unknown scene 'main' (scenes: Splash, Main, Gameplay)"},
        {"unwritable data directory", [&](LaunchOptions& o) { o.dataDirectory = tmp / "file" / "saves"; }, exitUsage,
         "data directory '" + (tmp / "file" / "saves").string() + "' is not writable: Not a directory"},
        {"no game data", [&](LaunchOptions& o) { o.gameData = tmp.path(); }, exitUsage,
         "no game data in '" + tmp.path().string() + "': scenes/build.json is missing"},
    };
    for (const auto& c : cases) {
        // Each case changes the shared options, so they are put back afterwards to keep one
        // problem from leaking into the next.
        LaunchOptions saved = options;
        c.change(options);
        log.clear();
        record = {};
        EXPECT_EQ(runApp(), c.exitCode) << c.what;
        EXPECT_TRUE(log.contains(c.error)) << c.what;
        EXPECT_EQ(record.updates, 0) << c.what;
        options = saved;
    }
}

// A full phone or a read-only folder: the player keeps their progress on screen and plays on.
TEST_F(AppTest, AReadOnlyDataDirectoryWithASaveStillPlays) {
    std::filesystem::create_directories(tmp / "saves");
    // The save must be written before the folder is made read-only. The temporary store is
    // released at the end of this statement.
    PreferenceStore::open(tmp / "saves" / "prefs.db")->setInt("PlayerTotalCash", 1234);
    testing_support::ReadOnlyFolder readOnly(tmp / "saves");
    if (!readOnly.active()) GTEST_SKIP() << "this file system cannot make a folder read-only for root";
    options.frames = 2;
    int cash = 0;
    bool failing = false;
    EXPECT_EQ(runApp({[&](App&) {
                  // Read inside a module, because the store is installed only while the
                  // application lives.
                  cash = Prefs::store().getInt("PlayerTotalCash");
                  failing = Prefs::store().savesFailing();
              }}),
              exitSuccess);
    EXPECT_EQ(record.updates, 2);
    EXPECT_EQ(cash, 1234);
    EXPECT_TRUE(failing);
    // The probe stores a value at quit as well, yet the warning is expected just once for the run.
    EXPECT_EQ(log.count("cannot write preferences file"), 1);
    EXPECT_TRUE(log.contains("progress cannot be saved while it stays so"));
}

TEST_F(AppTest, AStartSceneThatFailsToBuildEndsTheRun) {
    App app(options);
    // Starts the application directly instead of through runApp, which would put the working
    // scenes in first. No scene is named in the options, so Splash is the one tried.
    const Module broken[] = {[](App& a) {
        auto source = std::make_unique<engine_test::ScriptedScenes>();
        source->add("Splash", [](Scene&) { return false; });
        a.runtime().scenes().setSource(std::move(source));
    }};
    EXPECT_EQ(app.start(broken), exitFailure);
    EXPECT_TRUE(log.contains("the start scene 'Splash' did not load"));
}

// Real GL through SDL's offscreen driver, as the test runner sets it.
TEST_F(AppTest, WindowedFramesClearBeforeModulesDrawAndPauseOncePerChangeSavingAtOnce) {
    options.headless = false;
    options.frames = 4;
    // Starts at -1, which no colour channel can match if the read below never happens.
    std::vector<float> pixel(4, -1.0f);
    std::vector<Uint32> heard;
    Color clear;
    int frame = 0;
    bool savedOnPause = false;
    bool loggedOnPause = false;
    const auto module = [&](App& app) {
        Window* window = app.window();
        // A fatal assertion leaves only this lambda, so the rest of the test still goes on.
        ASSERT_NE(window, nullptr);
        clear = window->clearColor();
        EXPECT_NE(window->glContext(), nullptr);
        EXPECT_EQ(window->size().width, 1280);
        EXPECT_EQ(window->size().height, 720);
        window->addEventListener([&](const SDL_Event& e) { heard.push_back(e.type); });
        app.runtime().addHook(FramePhase::Render, [&] {
            // Reads the middle of the 1280 by 720 window. No module draws anything, so the pixel
            // must still hold the clear colour.
            glReadPixels(640, 360, 1, 1, GL_RGBA, GL_FLOAT, pixel.data());
        });
        // In the frame that paused, before its end: what the pause saved is on disk already.
        app.runtime().addHook(FramePhase::Dispatch, [&] {
            // The counter goes up at the end of a frame, so it is 1 during the second frame, the
            // one that reads the focus loss and minimise pushed at the end of the first.
            if (frame != 1) return;
            savedOnPause = PreferenceStore::open(tmp / "saves" / "prefs.db")->getInt("PauseSeen", 0) == 1;
            loggedOnPause = readLines(tmp / "saves" / "analytics.jsonl").size() == 1;
        });
        // A minimise that also takes the focus, then the way back, as a window manager sends them.
        app.runtime().addHook(FramePhase::EndOfFrame, [&frame] {
            // One event can be reused for several pushes, because SDL copies it into its queue.
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            const auto push = [&e](SDL_WindowEventID id) {
                e.window.event = static_cast<Uint8>(id);
                SDL_PushEvent(&e);
            };
            ++frame;
            if (frame == 1) {
                push(SDL_WINDOWEVENT_FOCUS_LOST);
                push(SDL_WINDOWEVENT_MINIMIZED);
            } else if (frame == 2) {
                push(SDL_WINDOWEVENT_RESTORED);
                push(SDL_WINDOWEVENT_FOCUS_GAINED);
            }
        });
    };
    ASSERT_EQ(runApp({module}), exitSuccess);
    // Being paused does not stop updates: all four frames count, including the one that read the
    // minimise.
    EXPECT_EQ(record.updates, 4);
    // Two events announce the pause and two the return, but the probe must hear one call for each
    // change.
    EXPECT_EQ(record.pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(savedOnPause);
    EXPECT_TRUE(loggedOnPause);
    EXPECT_NEAR(pixel[0], clear.r, 0.01f);
    EXPECT_NEAR(pixel[1], clear.g, 0.01f);
    EXPECT_NEAR(pixel[2], clear.b, 0.01f);
    // A lower bound, since the video driver may send window events of its own besides the four
    // pushed here.
    EXPECT_GE(std::count(heard.begin(), heard.end(), Uint32{SDL_WINDOWEVENT}), 4);
    EXPECT_EQ(log.errorCount(), 0);
}

// On the desktop a window restored from minimised is a return to the foreground (the ads count
// those); switching to another window and back is not, with or without a window manager's
// repeats.
TEST_F(AppTest, AFocusChangeIsNoPauseWhileARestoreFromMinimisedIsAReturn) {
    options.headless = false;
    options.frames = 7;
    std::vector<std::vector<SDL_WindowEventID>> perFrame = {
        {SDL_WINDOWEVENT_FOCUS_LOST},
        {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST},
        {SDL_WINDOWEVENT_FOCUS_GAINED},
        {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST},
        {SDL_WINDOWEVENT_RESTORED},
        {SDL_WINDOWEVENT_FOCUS_GAINED},
    };
    std::vector<std::size_t> pausesAtFrame;
    const Module events = [&](App& app) {
        app.runtime().addHook(FramePhase::EndOfFrame, [&, frame = std::size_t{0}]() mutable {
            pausesAtFrame.push_back(record.pauses.size());
            if (frame < perFrame.size())
                for (SDL_WindowEventID id : perFrame[frame]) {
                    SDL_Event e{};
                    e.type = SDL_WINDOWEVENT;
                    e.window.event = static_cast<Uint8>(id);
                    SDL_PushEvent(&e);
                }
            ++frame;
        });
    };
    ASSERT_EQ(runApp({events}), exitSuccess);
    EXPECT_EQ(record.pauses, (std::vector<bool>{true, false}));
    // Read at the end of frames 1..7: nothing through the alt-tabs, the pause with the minimise
    // (read in frame 5), the return with the restore (frame 6), nothing for the late focus.
    EXPECT_EQ(pausesAtFrame, (std::vector<std::size_t>{0, 0, 0, 0, 1, 2, 2}));
}

TEST_F(AppTest, ClosingTheWindowQuits) {
    options.headless = false;
    // An upper limit that ends the run if the quit event is not acted on; the update count below
    // then fails.
    options.frames = 100;
    const Module closer = [](App& app) {
        app.runtime().addHook(FramePhase::EndOfFrame, [] {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        });
    };
    EXPECT_EQ(runApp({closer}), exitSuccess);
    EXPECT_EQ(record.updates, 2) << "the quit pushed after frame 1 is read in frame 2";
    EXPECT_EQ(record.quits, 1);
}
