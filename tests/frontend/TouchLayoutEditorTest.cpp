#include <gtest/gtest.h>

#include <string>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "frontend/MenuFixture.h"
#include "input/TouchLayout.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ElementGeometry.h"
#include "platform/ui/RectTransform.h"

using frontend_test::MenuFixture;

// The touch layout editor of the shipped menu, worked by touch, and the game view that applies
// what it saved.
namespace {

const std::string editor = "Touch Layout/";
const std::string preview = "Touch Layout/Preview/";
const std::string hud = "HUD/Touch Controls/";

TouchLayout saved() {
    std::string error;
    auto layout = TouchLayout::parse(engine::Prefs::store().getString(TouchLayout::kPrefsKey), error);
    EXPECT_TRUE(layout) << error;
    return layout ? *layout : TouchLayout{};
}

engine::Vec2 placeOf(MenuFixture& f, const std::string& path) {
    return f.object(path)->getComponent<engine::ui::RectTransform>()->anchoredPosition;
}
float scaleOf(MenuFixture& f, const std::string& path) { return f.object(path)->transform().localScale().x; }
float alphaOf(MenuFixture& f, const std::string& path) {
    const auto* group = f.object(path)->getComponent<engine::ui::CanvasGroup>();
    return group ? group->alpha : 1;
}

void openEditor(MenuFixture& f) {
    f.tap("Canvas/Body/Main Menu/Settings");
    f.tap("Canvas/Settings Dialog/Panel/Touch Layout");
    ASSERT_TRUE(f.shown("Touch Layout"));
}

void playLevel(MenuFixture& f) {
    PrefsManager::setCurrentLevel(0);
    ASSERT_TRUE(f.runtime().scenes().loadSceneNow("Gameplay"));
    f.frames(3);
}

TEST(TouchLayoutEditor, DragResizeFadeAndResetByTouchAreSavedAtOnce) {
    MenuFixture f;
    f.start();
    openEditor(f);
    const engine::Vec2 fire = placeOf(f, preview + "Fire");
    const engine::Vec2 jump = placeOf(f, preview + "Jump");

    // On a 1920×1080 screen one HUD unit is one pixel: a drag 300 left and 100 up moves it so.
    f.drag(preview + "Fire/Edit Handle", {0.5f, 0.5f}, {-300, -100});
    EXPECT_EQ(f.text(editor + "Toolbar/Selected"), "FIRE");
    ASSERT_NE(saved().find("Fire"), nullptr) << "saved when the finger lifts";
    EXPECT_NEAR(saved().find("Fire")->position.x, fire.x - 300, 0.5f);
    EXPECT_NEAR(saved().find("Fire")->position.y, fire.y + 100, 0.5f);
    EXPECT_EQ(placeOf(f, preview + "Jump"), jump) << "only the dragged control moves";

    // The corner, pulled outwards from the middle, grows it.
    f.drag(preview + "Fire/Edit Handle/Resize", {0.5f, 0.5f}, {60, -60});
    const float grown = saved().find("Fire")->scale;
    EXPECT_GT(grown, 1.2f);
    EXPECT_FLOAT_EQ(scaleOf(f, preview + "Fire"), grown);
    EXPECT_EQ(f.text(editor + "Toolbar/Size/Value"), std::to_string(static_cast<int>(std::lround(grown * 100))) + " %");

    // Opacity of the selected control, from the slider.
    f.tap(editor + "Toolbar/Opacity/Slider", {0.3f, 0.5f});
    EXPECT_NEAR(saved().find("Fire")->opacity, 0.3f, 0.05f);
    EXPECT_NEAR(alphaOf(f, preview + "Fire"), saved().find("Fire")->opacity, 1e-6f);

    // Selecting another control by touching it shows its own values; a tap moves nothing.
    f.tap(preview + "Jump/Edit Handle");
    EXPECT_EQ(f.text(editor + "Toolbar/Selected"), "JUMP");
    EXPECT_EQ(f.text(editor + "Toolbar/Opacity/Value"), "100 %");
    EXPECT_EQ(placeOf(f, preview + "Jump"), jump);

    f.tap(editor + "Toolbar/Reset");
    EXPECT_TRUE(saved().controls.empty());
    EXPECT_EQ(placeOf(f, preview + "Fire"), fire);
    EXPECT_FLOAT_EQ(scaleOf(f, preview + "Fire"), 1);
    EXPECT_FLOAT_EQ(alphaOf(f, preview + "Fire"), 1);

    f.tap(editor + "Toolbar/Done");
    EXPECT_FALSE(f.shown("Touch Layout"));
    EXPECT_TRUE(f.shown("Canvas/Settings Dialog")) << "back where the editor was opened from";
}

// What the editor saved is what the level shows, the gun switch's twin included.
TEST(TouchLayoutEditor, TheGameViewAppliesTheSavedLayoutWhenTheLevelLoads) {
    MenuFixture f;
    f.start();
    openEditor(f);
    f.drag(preview + "Fire/Edit Handle", {0.5f, 0.5f}, {-200, -150});
    f.tap(editor + "Toolbar/Opacity/Slider", {0.5f, 0.5f});
    f.drag(preview + "Secondary Gun/Edit Handle", {0.5f, 0.5f}, {-400, 0});
    const TouchLayout layout = saved();
    f.pressKey(engine::Key::Escape);
    EXPECT_FALSE(f.shown("Touch Layout")) << "Back closes the editor";

    playLevel(f);
    ASSERT_EQ(f.activeSceneName(), "Gameplay");
    const TouchLayout::Control* fire = layout.find("Fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(placeOf(f, hud + "Fire"), fire->position);
    EXPECT_FLOAT_EQ(alphaOf(f, hud + "Fire"), fire->opacity);
    const TouchLayout::Control* gun = layout.find("Gun Switch");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(placeOf(f, hud + "Secondary Gun"), gun->position);
    EXPECT_EQ(placeOf(f, hud + "Primary Gun"), gun->position) << "the button that takes its place goes with it";
}

// A layout saved by hand or by an older build, with everything off screen, too small or
// invisible, still leaves every control whole, touchable and visible on a 4:3 and a 21:9 phone.
TEST(TouchLayoutEditor, EveryControlStaysOnScreenAndTouchableFromFourThreeToTwentyOneNine) {
    for (const auto& [width, height] : {std::pair{1440, 1080}, std::pair{2520, 1080}, std::pair{1600, 1200}}) {
        MenuFixture f(width, height);
        TouchLayout wild;
        for (const char* name : {"Move", "Run", "Fire", "Aim", "Crouch", "Reload", "Order", "Jump", "Grenade", "Next Grenade", "Gun Switch"})
            wild.set({name, {-9000, 9000}, 0.05f, 0});
        wild.set({"Fire", {9000, -9000}, 99, 0});
        wild.save(engine::Prefs::store());
        f.start();
        playLevel(f);
        const float scale = static_cast<float>(height) / 1080;
        for (const char* name : {"Joystick/Base", "Run", "Fire", "Aim", "Crouch", "Reload", "Order", "Jump", "Grenade", "Next Grenade", "Secondary Gun"}) {
            const std::string path = hud + name;
            const auto frame = engine::ui::elementFrame(*f.object(path), width, height);
            ASSERT_TRUE(frame) << path;
            const engine::Vec2 low = frame->toCanvas.apply(frame->rect.min()) * scale;
            const engine::Vec2 high = frame->toCanvas.apply(frame->rect.max()) * scale;
            EXPECT_GE(low.x, -0.5f) << path << " at " << width << "x" << height;
            EXPECT_GE(low.y, -0.5f) << path << " at " << width << "x" << height;
            EXPECT_LE(high.x, width + 0.5f) << path << " at " << width << "x" << height;
            EXPECT_LE(high.y, height + 0.5f) << path << " at " << width << "x" << height;
            EXPECT_GE(std::min(high.x - low.x, high.y - low.y), 96 * scale - 0.5f) << path << " at " << width;
        }
        EXPECT_GE(alphaOf(f, hud + "Fire"), 0.2f);
    }
}

// A layout saved before ORDER existed still loads whole: every control it names goes where the
// player put it, and ORDER takes its standard place, size and opacity, in the level and in the
// editor, which can then move it like the rest.
TEST(TouchLayoutEditor, AnOlderSavedLayoutWithoutOrderLoadsAndOrderGetsItsStandardPlace) {
    MenuFixture f;
    const std::string older =
        R"({"version": 1, "controls": {"Reload": {"position": [-420, 600], "scale": 0.9, "opacity": 0.7},)"
        R"( "Fire": {"position": [-300, 330], "scale": 1.1, "opacity": 1}}})";
    engine::Prefs::store().setString(TouchLayout::kPrefsKey, older);
    engine::Prefs::store().flush();
    f.start();
    engine::LogCapture log;
    playLevel(f);
    EXPECT_EQ(log.count("TouchLayout"), 0) << "nothing to complain of";
    ASSERT_NE(f.object(hud + "Order"), nullptr);
    EXPECT_EQ(placeOf(f, hud + "Reload"), engine::Vec2(-420, 600));
    EXPECT_FLOAT_EQ(alphaOf(f, hud + "Reload"), 0.7f);
    EXPECT_EQ(placeOf(f, hud + "Fire"), engine::Vec2(-300, 330));
    EXPECT_EQ(placeOf(f, hud + "Order"), engine::Vec2(-480, 610)) << "the prefab's own place";
    EXPECT_FLOAT_EQ(scaleOf(f, hud + "Order"), 1);
    EXPECT_FLOAT_EQ(alphaOf(f, hud + "Order"), 1);
    EXPECT_FALSE(f.shown(hud + "Order")) << "nobody to order at the level's start";

    f.runtime().scenes().loadSceneNow("Main");
    f.frames(3);
    openEditor(f);
    ASSERT_TRUE(f.shown(preview + "Order")) << "the editor shows it to be placed";
    EXPECT_EQ(placeOf(f, preview + "Order"), engine::Vec2(-480, 610));
    f.drag(preview + "Order/Edit Handle", {0.5f, 0.5f}, {-40, 0});
    EXPECT_EQ(f.text(editor + "Toolbar/Selected"), "ORDER");
    ASSERT_NE(saved().find("Order"), nullptr);
    EXPECT_NEAR(saved().find("Order")->position.x, -520, 0.5f);
    ASSERT_NE(saved().find("Reload"), nullptr) << "the older entries are kept";
    EXPECT_EQ(saved().find("Reload")->position, engine::Vec2(-420, 600));
}

// A saved layout that cannot be read leaves the standard one, says so once, and touches no
// other saved value.
TEST(TouchLayoutEditor, ADamagedSavedLayoutFallsBackToTheStandardOneAndLosesNothingElse) {
    MenuFixture f;
    f.start();
    const int cash = PrefsManager::getTotalCash();
    const std::string damaged =
        R"({"version": 1, "controls": {"Fire": {"position": [-600, 300], "scale": "big", "opacity": 1}}})";
    engine::Prefs::store().setString(TouchLayout::kPrefsKey, damaged);
    engine::Prefs::store().flush();
    engine::LogCapture log;
    playLevel(f);
    EXPECT_EQ(log.count("TouchLayout: /controls/Fire/scale"), 1);
    EXPECT_EQ(placeOf(f, hud + "Fire"), engine::Vec2(-240, 345)) << "the scene's own place";
    EXPECT_FLOAT_EQ(scaleOf(f, hud + "Fire"), 1);
    EXPECT_EQ(PrefsManager::getTotalCash(), cash);
    EXPECT_EQ(engine::Prefs::store().getString(TouchLayout::kPrefsKey), damaged) << "kept until a new layout is saved";

    // The editor starts from the standard layout too, and its first save replaces the text.
    f.runtime().scenes().loadSceneNow("Main");
    f.frames(3);
    openEditor(f);
    EXPECT_EQ(placeOf(f, preview + "Fire"), engine::Vec2(-240, 345));
    f.drag(preview + "Fire/Edit Handle", {0.5f, 0.5f}, {-50, 0});
    EXPECT_NEAR(saved().find("Fire")->position.x, -290, 0.5f);
}

}  // namespace
