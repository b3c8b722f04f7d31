#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// What the platform does for the application service: a window shell, or nothing when headless.
class ApplicationHost {
public:
    virtual ~ApplicationHost() = default;
    // Hands an already checked http(s) address to the system's browser; false when that failed.
    virtual bool openURL(const std::string& url) = 0;
    virtual void setScreenSleepAllowed(bool allowed) = 0;
};

// The application as game code sees it (a service of the runtime): quitting, opening a page in
// the browser, the identifier and version of the build, the screen-sleep setting and where saves
// live. Pause and resume reach components as `onApplicationPause`.
class Application {
public:
    static constexpr std::string_view defaultIdentifier = "com.steadyaim.game";
    // The project version of this build.
    static std::string_view buildVersion();

    struct Settings {
        std::string identifier{defaultIdentifier};
        std::string version{buildVersion()};
        std::filesystem::path dataDirectory;
    };

    // Without a host (headless) addresses are only logged and the screen setting only kept.
    explicit Application(Settings settings, std::unique_ptr<ApplicationHost> host = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    const std::string& identifier() const { return settings_.identifier; }
    const std::string& version() const { return settings_.version; }
    const std::filesystem::path& dataDirectory() const { return settings_.dataDirectory; }

    // The main loop ends after the current frame.
    void quit() { quitting_ = true; }
    bool isQuitting() const { return quitting_; }

    // Opens an http or https address in the browser. Anything else (other schemes, spaces,
    // control characters, no host) is refused with an error line and false.
    bool openURL(std::string_view url);
    // The last address accepted by `openURL`; empty if none was.
    const std::string& lastOpenedURL() const { return lastOpenedURL_; }
    static bool isOpenableURL(std::string_view url);

    // The screen is kept from dimming or sleeping unless this allows it.
    void setScreenSleepAllowed(bool allowed);
    bool screenSleepAllowed() const { return screenSleepAllowed_; }

private:
    Settings settings_;
    std::unique_ptr<ApplicationHost> host_;
    std::string lastOpenedURL_;
    bool quitting_ = false;
    bool screenSleepAllowed_ = false;
};

}  // namespace engine
