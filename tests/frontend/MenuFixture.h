#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Runtime.h"
#include "platform/input/InputCodes.h"
#include "platform/prefs/ScopedPrefs.h"
#include "support/TempDir.h"

namespace engine {
class Application;
class Input;
}  // namespace engine
namespace engine::ui {
class EventSystem;
class FocusNavigator;
}
namespace engine::ads {
class AdsSdk;
struct SdkSettings;
}  // namespace engine::ads

namespace frontend_test {

// The shipped scenes of data/ on a 1920×1080 screen, played through pointer events the way a
// person taps: a touch lands on the middle of a widget, lifts a few frames later, and the next
// tap comes half a second after. Each fixture has its own saved data.
//
// Paths name objects from a root of the active scene or of the scenes kept across loads:
// "Canvas/Body/Main Menu/Play".
class MenuFixture {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    explicit MenuFixture(int width = 1920, int height = 1080);
    ~MenuFixture();

    // Loads "Main" (or `scene`) as the game does on start and runs its first frames.
    void start(const std::string& scene = "Main");
    // Gives the game a driven ads SDK before it starts; its clock then moves with the frames, on
    // the test's thread.
    engine::ads::AdsSdk& installAds(const engine::ads::SdkSettings& settings);
    engine::ads::AdsSdk* ads() const { return ads_; }

    engine::Runtime& runtime() { return *runtime_; }
    engine::Application& application() { return *application_; }
    engine::ScopedPrefs& prefs() { return prefs_; }

    engine::GameObject* object(std::string_view path) const;
    bool shown(std::string_view path) const;
    std::string text(std::string_view path) const;
    // Taps the middle of the element at `path`; throws when it is not on screen, since a person
    // could not tap it. What the tap hits is the event system's business.
    void tap(std::string_view path) { tap(path, {0.5f, 0.5f}); }
    // Taps at a point of the element given as fractions of its width and height from its
    // lower-left corner.
    void tap(std::string_view path, engine::Vec2 at);
    // A finger that lands on that point of the element, slides `by` window pixels (y down) over
    // a fifth of a second and lifts.
    void drag(std::string_view path, engine::Vec2 at, engine::Vec2 by);
    // Presses and releases a key, as the Back key of a phone or Esc on the desktop.
    void pressKey(engine::Key key);
    // Presses and releases a gamepad button the same way, a third of a second apart.
    void pressPad(engine::PadButton button);
    // From now on the frames run as a window's do with a mouse nobody touches: each time the
    // game captures or frees the pointer, the window warps it, and the game sees a mouse move.
    void warpPointerOnCapture() { warpOnCapture_ = true; }
    // Where gamepad focus is shown: the focused widget's path from its root ("" when none).
    std::string focused() const;

    // The running level's targets counted down one by one, as shots would, until it is complete.
    void winLevel();

    void frames(int count);
    void seconds(float s) { frames(static_cast<int>(s / kStep + 0.5f)); }
    std::string activeSceneName() const;
    // The analytics events logged so far, in order.
    std::vector<std::string> events() const;

private:
    engine::Vec2 windowPoint(std::string_view path, engine::Vec2 fraction) const;
    void warpPointer();

    testing_support::TempDir dir_;
    engine::ScopedPrefs prefs_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::Application* application_ = nullptr;
    engine::ui::EventSystem* events_ = nullptr;
    engine::Input* input_ = nullptr;
    engine::ui::FocusNavigator* focus_ = nullptr;
    engine::ads::AdsSdk* ads_ = nullptr;
    bool warpOnCapture_ = false;
    engine::CursorLockMode appliedLock_ = engine::CursorLockMode::None;
    engine::Vec2 pointer_{0};
};

}  // namespace frontend_test
