#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "frontend/MenuFixture.h"
#include "platform/ads_sdk/AdTypes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ElementGeometry.h"

using frontend_test::MenuFixture;

// The bottom banner takes every touch on it and covers what is drawn there, so the menu's
// widgets and the level's standard touch controls must stay above its band, and clear of each
// other and of the HUD's panels, on every phone shape from 4:3 to 21:9.
namespace {

struct Screen {
    int width, height;
};
constexpr Screen kScreens[] = {{1440, 1080}, {1600, 1200}, {1920, 1080}, {1600, 720}, {2400, 1080}, {2520, 1080}};

// Window pixels, y up from the bottom of the screen.
struct Box {
    float left, bottom, right, top;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

std::string at(const Screen& s) { return " at " + std::to_string(s.width) + "x" + std::to_string(s.height); }

// The banner the ad manager asks for on this screen: as wide as the screen in
// density-independent pixels, the screen counting as a landscape phone 360 of them high.
float bannerTop(const Screen& s) {
    const int widthDp = static_cast<int>(std::lround(360.0 * s.width / s.height));
    return static_cast<float>(engine::ads::AdSize::landscapeAnchoredAdaptive(widthDp).height) * static_cast<float>(s.height) / 360;
}

Box boxOf(MenuFixture& f, const Screen& s, const std::string& path) {
    engine::GameObject* o = f.object(path);
    if (!o) throw std::logic_error("no object " + path);
    const auto frame = engine::ui::elementFrame(*o, s.width, s.height);
    if (!frame || !frame->canvas) throw std::logic_error(path + " is not under a canvas");
    const float scale = frame->canvas->scaleFactor(s.width, s.height);
    const engine::Vec2 low = frame->toCanvas.apply(frame->rect.min()) * scale;
    const engine::Vec2 high = frame->toCanvas.apply(frame->rect.max()) * scale;
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x), std::max(low.y, high.y)};
}

// Each widget whole on screen and above the banner, and no two of them overlapping.
void expectClear(MenuFixture& f, const Screen& s, const std::vector<std::string>& widgets, const std::vector<std::string>& panels = {}) {
    const float band = bannerTop(s);
    std::vector<Box> boxes;
    for (const std::string& path : widgets) {
        const Box b = boxOf(f, s, path);
        EXPECT_GE(b.bottom, band) << path << " dips into the banner" << at(s);
        EXPECT_GE(b.left, -0.5f) << path << at(s);
        EXPECT_LE(b.right, static_cast<float>(s.width) + 0.5f) << path << at(s);
        EXPECT_LE(b.top, static_cast<float>(s.height) + 0.5f) << path << at(s);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            EXPECT_FALSE(b.overlaps(boxes[i])) << path << " overlaps " << widgets[i] << at(s);
        for (const std::string& panel : panels)
            EXPECT_FALSE(b.overlaps(boxOf(f, s, panel))) << path << " overlaps " << panel << at(s);
        boxes.push_back(b);
    }
}

}  // namespace

TEST(BannerBand, MainMenuWidgetsStayApartAndAboveTheBanner) {
    const std::string menu = "Canvas/Body/Main Menu/";
    for (const Screen& s : kScreens) {
        MenuFixture f(s.width, s.height);
        f.start();
        f.seconds(1);  // the title has dropped into place
        expectClear(f, s,
                    {menu + "Title", menu + "Tagline", menu + "Play", menu + "Settings", menu + "Quit", menu + "Rate Us",
                     menu + "More Games", menu + "Privacy", "Canvas/Body/Menu Extras/Firing Range", "Canvas/Body/Top Bar/Cash"});
        // PLAY leads to the armoury: its list of six rifles is the longest column of the menu.
        f.tap(menu + "Play");
        const std::string primary = "Canvas/Body/Armoury/Body/Primary/";
        ASSERT_TRUE(f.shown(primary + "Entry 1")) << at(s);
        std::vector<std::string> armoury{primary + "Entry 1/Next", "Canvas/Body/Armoury/Body/Back"};
        for (int i = 0; i < 6; ++i) armoury.push_back(primary + "List/Choose " + std::to_string(i));
        expectClear(f, s, armoury);
    }
}

TEST(BannerBand, StandardTouchControlsStayApartAboveTheBannerAndOffTheHudPanels) {
    const std::string hud = "HUD/";
    const std::string controls = hud + "Touch Controls/";
    for (const Screen& s : kScreens) {
        MenuFixture f(s.width, s.height);
        f.start();
        PrefsManager::setCurrentLevel(0);
        ASSERT_TRUE(f.runtime().scenes().loadSceneNow("Gameplay"));
        f.frames(3);
        // The stick's whole area takes its touches, not only the base drawn in it; the wave's
        // announcement is only up for a moment, but would hide what it covers.
        expectClear(f, s,
                    {controls + "Joystick", controls + "Run", controls + "Fire", controls + "Aim", controls + "Crouch",
                     controls + "Reload", controls + "Order", controls + "Jump", controls + "Grenade", controls + "Next Grenade",
                     controls + "Secondary Gun"},
                    {hud + "Mission", hud + "Clock", hud + "Bottles Panel", hud + "Pause", hud + "Items", hud + "Vitals",
                     hud + "Magazine", hud + "WaveBanner"});
    }
}
