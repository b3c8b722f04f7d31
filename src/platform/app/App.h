#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "platform/app/LaunchOptions.h"
#include "platform/app/PauseTracker.h"
#include "platform/app/QuitSignal.h"

union SDL_Event;

namespace engine {
class Application;
class Runtime;
class Window;
}  // namespace engine

namespace engine::app {

class App;

// A platform or game module attaching itself to a starting app: it installs its services and
// frame hooks on `app.runtime()`, and, when `app.window()` is there, draws into it or listens to
// its events. Modules run after the app's own services and before the first scene loads.
using Module = std::function<void(App&)>;

// The application shell: data folders, saved progress, the runtime with its services, the
// window unless headless, and the main loop. One frame is one `Runtime::frame`; headless runs
// step a fixed 1/60 s without sleeping, windowed runs step the real clock.
class App {
public:
    static constexpr float headlessStep = 1.0f / 60.0f;

    explicit App(LaunchOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Everything up to the first frame: the data directory, the preference store, the runtime and
    // its services, the window, the modules, then the start scene. `exitSuccess` when ready, else
    // the exit code, the reason having been logged.
    int start(std::span<const Module> modules = {});
    // Runs frames until the game quits (or a quit signal or the window's close), or until
    // `--frames` frames have run, then shuts down. Call after a successful `start`. `exitSuccess`
    // unless something asked for with the command line could not be done (see `fail`).
    int run();
    // Logs why and makes the run end with `exitFailure`, e.g. when the --screenshot file cannot
    // be written. The run itself goes on to its end.
    void fail(const std::string& reason);
    // For a module that finds a command-line value it cannot honour: logs why, and `start` ends
    // with `code` before any scene loads.
    void refuse(const std::string& reason, int code = exitUsage);
    // Tells the components the app quits, writes analytics, flushes and closes the saved
    // progress, closes the window. Also done by the destructor.
    void shutdown();

    const LaunchOptions& options() const { return options_; }
    Runtime& runtime() const { return *runtime_; }
    Application& application() const { return *application_; }
    Window* window() const { return window_; }  // null when headless
    const std::filesystem::path& gameData() const { return gameData_; }
    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }
    int framesRun() const { return frames_; }

private:
    int refusal_ = exitSuccess;

    int prepareFolders();
    int openWindow();
    int loadStartScene();
    void runHeadless();
    void runWindowed();
    bool finished() const;
    void onWindowEvent(const SDL_Event& event);
    void reportFirstFrame();

    LaunchOptions options_;
    std::chrono::steady_clock::time_point created_ = std::chrono::steady_clock::now();
    std::filesystem::path gameData_;
    std::filesystem::path dataDirectory_;
    std::unique_ptr<Runtime> runtime_;
    Application* application_ = nullptr;
    Window* window_ = nullptr;
    PauseTracker pause_;
    std::optional<QuitSignal> quitSignal_;
    bool prefsInstalled_ = false;
    bool started_ = false;
    int frames_ = 0;
    int exitCode_ = exitSuccess;
};

}  // namespace engine::app
