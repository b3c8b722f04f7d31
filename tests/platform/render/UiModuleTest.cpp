/*
 * Starts the whole application on the gallery scene and drives its widgets with input, once in a
 * window and once headless. In the window, synthetic SDL events are queued and the next frame
 * carries them to the widgets; headless, pointer input is pushed straight into the event system.
 * Results are read back mostly from the text of the scene's status label, so a frame must run
 * between sending input and checking it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "GalleryScene.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/app/App.h"
#include "platform/render/GlUiOverlay.h"
#include "platform/render/RenderModule.h"
#include "platform/scene_io/SceneIo.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::app;
using engine::ui::Rect;

namespace {

// The game's start-up with the gallery as its first scene.
class UiModuleTest : public ::testing::Test {
protected:
    // Must run before the other helpers, which go through the app it creates. It returns the app's
    // exit code, so a test has to compare that with success before going on. The scene installer
    // comes first in the module list, ahead of drawing and UI.
    int start(bool headless) {
        options.headless = headless;
        options.scene = "WidgetGallery";
        options.gameData = testing_support::dataDir();
        options.dataDirectory = tmp / "saves";
        app = std::make_unique<App>(options);
        const Module modules[] = {
            [](App& a) { installScenes(a.runtime(), a.gameData()); },
            render::module(),
            ui::module(),
        };
        return app->start(modules);
    }
    void frame() { app->runtime().frame(1.0f / 60); }
    std::string status() const { return app->runtime().find("Status")->getComponent<ui::Text>()->text; }
    // The layout is computed for 1280 by 720, the same size the finger helper divides by; changing
    // one without the other would make touches miss.
    Vec2 centre(const char* element) const { return render_test::windowRect(app->runtime(), element, 1280, 720).center(); }

    // Fills only the button part of the event, so it suits press and release but not motion.
    // Positions are cut to whole pixels.
    static void mouse(Uint32 type, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window, so x = 640 is sent as 0.5. The finger
    // id tells simultaneous touches apart.
    static void finger(Uint32 type, SDL_FingerID id, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / 1280;
        e.tfinger.y = at.y / 720;
        SDL_PushEvent(&e);
    }

    // Members are destroyed in reverse order, so the app goes before the log capture, the options
    // and the temporary folder. The capture also exists before the app does, so it covers
    // start-up.
    testing_support::TempDir tmp;
    LaunchOptions options;
    LogCapture log;
    std::unique_ptr<App> app;
};

}  // namespace

// Synthetic SDL events, through the window the way the system delivers them.
TEST_F(UiModuleTest, TheMouseAndSeveralFingersReachTheWidgetsInTheWindow) {
    ASSERT_EQ(start(false), exitSuccess);
    Runtime& runtime = app->runtime();
    EXPECT_NE(runtime.services().find<render::GlUiOverlay>(), nullptr);
    frame();
    EXPECT_GT(runtime.services().get<render::GlUiOverlay>().drawList().commands().size(), 0u);
    EXPECT_EQ(status(), "Ready");

    // Press and release are queued together, so a complete click has to be recognised within a
    // single frame.
    mouse(SDL_MOUSEBUTTONDOWN, centre("Play Button"));
    mouse(SDL_MOUSEBUTTONUP, centre("Play Button"));
    frame();
    EXPECT_EQ(status(), "Play pressed");

    // One finger holds the stick to the right while another drags on the look area.
    const Vec2 stick = centre("Base");
    const Vec2 look = centre("Look Area");
    finger(SDL_FINGERDOWN, 11, stick);
    finger(SDL_FINGERDOWN, 12, look);
    frame();
    // The stick moves 60 pixels right and not at all vertically, hence a large horizontal value
    // and a vertical one near zero.
    finger(SDL_FINGERMOTION, 11, stick + Vec2(60, 0));
    finger(SDL_FINGERMOTION, 12, look + Vec2(-40, 5));
    frame();
    const auto& joystick = *runtime.find("Joystick")->getComponent<ui::Joystick>();
    EXPECT_GT(joystick.horizontal(), 0.5f);
    EXPECT_NEAR(joystick.vertical(), 0, 0.05f);
    EXPECT_EQ(status(), "Looking around…");
    // Lifting the look finger must end only its own drag; finger 11 still holds the stick.
    finger(SDL_FINGERUP, 12, look + Vec2(-40, 5));
    frame();
    EXPECT_EQ(status(), "Ready");
    EXPECT_TRUE(joystick.held());

    // A tap on a button with the stick still held.
    finger(SDL_FINGERDOWN, 13, centre("Settings Button"));
    finger(SDL_FINGERUP, 13, centre("Settings Button"));
    frame();
    EXPECT_EQ(status(), "Settings pressed");
    finger(SDL_FINGERUP, 11, stick + Vec2(60, 0));
    frame();
    EXPECT_FALSE(joystick.held());
    // Letting go must recentre the stick to exactly zero, not merely close to it.
    EXPECT_EQ(joystick.horizontal(), 0);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(UiModuleTest, HeadlessTheEventSystemAndFontsAreThereWithoutDrawing) {
    ASSERT_EQ(start(true), exitSuccess);
    Runtime& runtime = app->runtime();
    auto& events = runtime.services().get<ui::EventSystem>();
    EXPECT_EQ(events.screenWidth(), 1280);
    EXPECT_EQ(events.screenHeight(), 720);
    EXPECT_NE(runtime.services().find<ui::FontLibrary>(), nullptr);
    EXPECT_EQ(runtime.services().find<render::GlUiOverlay>(), nullptr);

    // There is no window to deliver SDL events here, so the touch goes directly to the event
    // system, in the same 1280 by 720 coordinates.
    events.push(ui::PointerInput::touchDown(0, centre("Play Button")));
    events.push(ui::PointerInput::touchUp(0, centre("Play Button")));
    frame();
    EXPECT_EQ(status(), "Play pressed");
    EXPECT_EQ(log.errorCount(), 0);
}
