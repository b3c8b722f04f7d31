#include "platform/app/App.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <thread>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/analytics/Analytics.h"
#include "platform/dispatch/MainThreadDispatcher.h"
#include "platform/app/Application.h"
#include "platform/app/DataPaths.h"
#include "platform/app/SdlApplicationHost.h"
#include "platform/app/Window.h"
#include "platform/prefs/Prefs.h"

namespace engine::app {
namespace fs = std::filesystem;

namespace {

std::string sceneList(SceneManager& scenes) {
    std::string names;
    for (int i = 0; i < scenes.sceneCountInBuildSettings(); ++i) names += (i ? ", " : "") + scenes.sceneName(i);
    return names;
}

}  // namespace

App::App(LaunchOptions options) : options_(std::move(options)) {}

App::~App() { shutdown(); }

// Returns the first failing step's exit code and leaves what was already set up for shutdown to
// clear. The order matters: preferences and analytics need the data directory, and modules find
// the runtime and services in place.
int App::start(std::span<const Module> modules) {
    if (const int code = prepareFolders(); code != exitSuccess) return code;
    Prefs::install(PreferenceStore::open(dataDirectory_ / "prefs.db"));
    prefsInstalled_ = true;

    RuntimeOptions runtimeOptions;
    // A seed from the options makes the runtime's seed repeatable; otherwise each launch draws a
    // new one.
    runtimeOptions.seed = options_.seed ? *options_.seed : std::random_device{}();
    runtime_ = std::make_unique<Runtime>(runtimeOptions);

    std::unique_ptr<ApplicationHost> host;
    if (options_.headless) {
        quitSignal_.emplace();
    } else {
        // Sets window_, which later decides between the windowed and the headless loop. Its event
        // handler uses application_, which is assigned below, before any frame pumps events.
        if (const int code = openWindow(); code != exitSuccess) return code;
        host = std::make_unique<SdlApplicationHost>();
    }
    application_ = &runtime_->services().emplace<Application>(
        Application::Settings{.dataDirectory = dataDirectory_}, std::move(host));
    Analytics::install(*runtime_, dataDirectory_ / "analytics.jsonl");
    // Before anything that starts a thread of its own, so it outlives every thread that queues.
    MainThreadDispatcher::install(*runtime_);

    for (const Module& module : modules) module(*this);
    // Refusals are looked at only after every module has run, so each one gets to log its reason
    // before the start is given up.
    if (refusal_ != exitSuccess) return refusal_;
    if (const int code = loadStartScene(); code != exitSuccess) return code;
    started_ = true;
    return exitSuccess;
}

// Settles where game data is read from and where saves go. A folder given in the options is used
// or refused, with no fallback to the search, so a mistyped path is reported instead of silently
// running other data.
int App::prepareFolders() {
    if (!options_.gameData.empty()) {
        gameData_ = options_.gameData;
        if (!isGameData(gameData_)) {
            Log::error("no game data in '" + gameData_.string() + "': scenes/build.json is missing");
            return exitUsage;
        }
    } else {
        gameData_ = findGameData(STEADY_SOURCE_DATA_DIR, executableDirectory());
        if (gameData_.empty()) {
            Log::error("the game's data folder was not found; give it with --data");
            return exitUsage;
        }
    }

    if (!options_.dataDirectory.empty()) {
        dataDirectory_ = options_.dataDirectory;
    } else if (auto found = defaultDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))) {
        dataDirectory_ = *found;
    } else {
        Log::error("no place for saves: neither XDG_DATA_HOME nor HOME is set; give one with --data-dir");
        return exitUsage;
    }
    if (const std::string problem = prepareDataDirectory(dataDirectory_); !problem.empty()) {
        // A full or read-only folder still holds the player's progress: play on with what it
        // reads, saving in memory until the disk takes writes again (the store says so once).
        std::error_code ec;
        // Only a path that is no directory at all ends the start. The error_code form keeps a
        // failing check from throwing, and such a failure counts as not being a directory.
        if (!fs::is_directory(dataDirectory_, ec)) {
            Log::error("data directory '" + dataDirectory_.string() + "' is not writable: " + problem);
            return exitUsage;
        }
        Log::warning("data directory '" + dataDirectory_.string() + "' is not writable: " + problem +
                     "; progress cannot be saved while it stays so");
    }
    return exitSuccess;
}

int App::openWindow() {
    try {
        Window::Settings settings;
        settings.width = options_.windowWidth;
        settings.height = options_.windowHeight;
        window_ = &runtime_->services().emplace<Window>(settings);
    } catch (const std::runtime_error& e) {
        Log::error(std::string(e.what()) + " (--headless runs without a window)");
        return exitFailure;
    }
    window_->addEventListener([this](const SDL_Event& event) { onWindowEvent(event); });
    // Installed before any module's hooks, so events come first in the Input phase and the
    // clear comes before anything draws.
    runtime_->addHook(FramePhase::Input, [this] { window_->pumpEvents(); });
    runtime_->addHook(FramePhase::Render, [this] { window_->clear(); });
    return exitSuccess;
}

int App::loadStartScene() {
    SceneManager& scenes = runtime_->scenes();
    if (scenes.sceneCountInBuildSettings() == 0) {
        Log::error("no scenes to run (from " + (gameData_ / "scenes" / "build.json").string() + ")");
        return exitFailure;
    }
    // Without a scene option the first scene of the build list starts.
    int index = 0;
    if (!options_.scene.empty()) {
        index = scenes.buildIndexOf(options_.scene);
        if (index < 0) {
            Log::error("unknown scene '" + options_.scene + "' (scenes: " + sceneList(scenes) + ")");
            return exitUsage;
        }
    }
    // Loads at once instead of at a later frame, so a failure still turns into an exit code before
    // the loop begins.
    if (!scenes.loadSceneNow(index)) {
        Log::error("the start scene '" + scenes.sceneName(index) + "' did not load");
        return exitFailure;
    }
    return exitSuccess;
}

int App::run() {
    if (!started_) return exitFailure;
    if (window_)
        runWindowed();
    else
        runHeadless();
    shutdown();
    return exitCode_;
}

// Keeps the first code when several modules refuse, while every reason is logged.
void App::refuse(const std::string& reason, int code) {
    Log::error(reason);
    if (refusal_ == exitSuccess) refusal_ = code;
}

// Changes only the code that run returns; the loop goes on until something else ends it.
void App::fail(const std::string& reason) {
    Log::error(reason);
    exitCode_ = exitFailure;
}

// Checked before each frame, so a frame limit of 0 runs none and a limit of 3 runs exactly three.
// The quit signal exists only in headless runs.
bool App::finished() const {
    return (options_.frames && frames_ >= *options_.frames) || application_->isQuitting() ||
           (quitSignal_ && quitSignal_->raised());
}

void App::runHeadless() {
    while (!finished()) {
        runtime_->frame(headlessStep);
        if (++frames_ == 1) reportFirstFrame();
    }
}

void App::runWindowed() {
    using Clock = std::chrono::steady_clock;
    // Without a working swap interval (some drivers, or a hidden window) frames are paced here.
    const auto paced = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    const auto ceiling = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 240));
    auto last = Clock::now();
    while (!finished()) {
        const auto begin = Clock::now();
        runtime_->frame(std::chrono::duration<float>(begin - last).count());
        last = begin;
        window_->present();
        if (++frames_ == 1) reportFirstFrame();
        const auto shortest = window_->vsync() && !pause_.paused() ? ceiling : paced;
        if (Clock::now() < begin + shortest) std::this_thread::sleep_until(begin + shortest);
    }
}

// How long the start took, for the log and the start-up benchmark (which times this line). The
// first frame counts as shown once the GL driver has finished drawing it: software GL and
// phones' GPUs both draw after the swap has returned.
void App::reportFirstFrame() {
    if (window_) window_->finishDrawing();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - created_);
    Log::info(std::string(window_ ? "First frame shown, " : "First frame run, ") + std::to_string(ms.count()) +
              " ms after the app began");
}

void App::onWindowEvent(const SDL_Event& event) {
    const bool closed = event.type == SDL_QUIT || event.type == SDL_APP_TERMINATING ||
                        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
    // Only asks for the quit: the current frame still completes, and the loop sees the request at
    // its next check.
    if (closed) application_->quit();
    const auto paused = pause_.handle(event);
    // Most events do not change the pause state and end here, so the game is told and the stores
    // are flushed only on a change.
    if (!paused) return;
    runtime_->notifyApplicationPause(*paused);
    // A phone may end a paused app without another word, so what the game has logged and saved so
    // far goes to disk now.
    if (*paused) {
        if (auto* analytics = runtime_->services().find<Analytics>()) analytics->flush();
        if (prefsInstalled_) Prefs::store().flush();
    }
}

// Runs from run and again from the destructor; the checks and resets make the second call do
// nothing. It also follows a failed start, where the runtime or the preferences may not exist yet.
void App::shutdown() {
    if (runtime_) {
        runtime_->notifyApplicationQuit();
        // Analytics is a service of the runtime, so it must be flushed before the reset below
        // destroys it.
        if (auto* analytics = runtime_->services().find<Analytics>()) analytics->flush();
        // Scenes unload first (their components may still save), then the services go, the window last.
        runtime_.reset();
        // Both pointed at services the runtime owned and would dangle after the reset.
        application_ = nullptr;
        window_ = nullptr;
    }
    if (prefsInstalled_) {
        // Preferences outlive the runtime so that components can still write while their scenes
        // unload; this last flush then takes those writes to disk.
        if (auto store = Prefs::uninstall()) store->flush();
        prefsInstalled_ = false;
    }
    quitSignal_.reset();
    started_ = false;
}

}  // namespace engine::app
