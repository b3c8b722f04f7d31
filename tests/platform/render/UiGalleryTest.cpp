#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "GalleryScene.h"
#include "GlTestContext.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlUiOverlay.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteImages.h"
#include "platform/scene_io/SceneIo.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "support/AllocationCounter.h"
#include "support/TempDir.h"

using namespace engine;
using engine::ui::Rect;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

Color hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255, static_cast<float>((rgb >> 8) & 0xff) / 255,
            static_cast<float>(rgb & 0xff) / 255, 1};
}
float brightness(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
float difference(Color a, Color b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }
Color mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1}; }

const Color kAmber = hex(0xf2a93b);
const Color kTeal = hex(0x3bb3a0);
const Color kGreen = hex(0x5cb85c);
const Color kWell = hex(0x0c1117);
constexpr float kTolerance = 3.0f / 255;

// The widget gallery from the game's data, drawn with its 3D backdrop by the real renderer and
// the UI's GL pass at the benchmark size.
class UiGallery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << gl.error();
        installPrefabs(runtime, testing_support::dataDir());
        ui::FontLibrary::install(runtime, render_test::systemFonts());
        events = &ui::EventSystem::install(runtime);
        events->setScreenSize(kWidth, kHeight);
        LogCapture log;
        ASSERT_TRUE(loadSceneFile(runtime, testing_support::dataDir() / "scenes/WidgetGallery.json"));
        ASSERT_EQ(log.errorCount(), 0);
        renderer = &Renderer::install(runtime, std::make_unique<render::GlBackend>());
        renderer->setSurfaceSize(kWidth, kHeight);
        overlay = render::GlUiOverlay::install(runtime);
        ASSERT_NE(overlay, nullptr);
    }
    void TearDown() override {
        runtime.services().remove<render::GlUiOverlay>();
        runtime.services().remove<Renderer>();
    }

    Image frame() {
        runtime.frame(1.0f / 60);
        Image image;
        EXPECT_TRUE(renderer->capture(image));
        gl.swap();
        return image;
    }
    Rect rect(const char* element) { return render_test::windowRect(runtime, element, kWidth, kHeight); }
    // The pixel at a fraction of an element's rectangle, (0, 0) its top-left corner.
    Color at(const Image& image, const char* element, float fx, float fy) {
        const Rect r = rect(element);
        return image.at(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy));
    }
    template <class Pred>
    int count(const Image& image, const Rect& r, Pred pred) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) n += pred(image.at(x, y)) ? 1 : 0;
        return n;
    }

    render_test::GlTestContext gl{kWidth, kHeight};
    Runtime runtime;
    ui::EventSystem* events = nullptr;
    Renderer* renderer = nullptr;
    render::GlUiOverlay* overlay = nullptr;
};

}  // namespace

TEST_F(UiGallery, ButtonsShowTheirColourAndState) {
    const Image image = frame();
    if (const char* dir = std::getenv("STEADY_TEST_SCREENSHOTS")) {
        std::string error;
        EXPECT_TRUE(renderer->saveScreenshot(std::filesystem::path(dir) / "widget-gallery.png", error)) << error;
    }
    // Beside the label, a button in its normal state is its own colour, opaque.
    EXPECT_LT(difference(at(image, "Play Button", 0.05f, 0.5f), kAmber), kTolerance);
    EXPECT_LT(difference(at(image, "Settings Button", 0.05f, 0.5f), kTeal), kTolerance);
    // The locked button takes the disabled tint: dimmed and half transparent over the dark panel.
    const Color slate = hex(0x5b6b7d);
    const Color locked = at(image, "Locked Button", 0.05f, 0.5f);
    EXPECT_LT(brightness(locked), brightness(slate) * 0.8f);
    EXPECT_GT(brightness(locked), brightness(hex(0x141b24)));

    // The mouse over the play button highlights it.
    const Rect play = rect("Play Button");
    events->push(ui::PointerInput::mouseMove(play.center()));
    const Color hovered = frame().at(static_cast<int>(play.x + 4), static_cast<int>(play.center().y));
    EXPECT_LT(difference(hovered, Color{kAmber.r * 0.96f, kAmber.g * 0.96f, kAmber.b * 0.96f, 1}), kTolerance);
}

TEST_F(UiGallery, TextIsDrawnWhereTheLabelsAre) {
    const Rect title = rect("Title");
    const auto light = [](Color c) { return brightness(c) > 0.85f; };
    const auto dark = [](Color c) { return brightness(c) < 0.12f; };
    const float area = title.width * title.height;
    const Image with = frame();
    EXPECT_GT(count(with, title, light), area * 0.08f) << "the letters";
    EXPECT_LT(count(with, title, light), area * 0.5f) << "letters, not their boxes";
    EXPECT_GT(count(with, title, dark), area * 0.3f) << "the header between them";

    runtime.find("Title")->getComponent<ui::Text>()->setText("");
    EXPECT_EQ(count(frame(), title, light), 0);

    // Smaller dark text on a light button, too.
    const Rect label = rect("Play Button");
    EXPECT_GT(count(with, label, dark), 100) << "PLAY";
}

TEST_F(UiGallery, FilledImagesShowTheirAmount) {
    const Image image = frame();
    // Health 72 % from the left; stamina 45 % from the right.
    EXPECT_LT(difference(at(image, "Health Fill", 0.35f, 0.5f), kGreen), kTolerance);
    EXPECT_LT(difference(at(image, "Health Fill", 0.9f, 0.5f), kWell), kTolerance);
    EXPECT_LT(difference(at(image, "Stamina Fill", 0.9f, 0.5f), kTeal), kTolerance);
    EXPECT_LT(difference(at(image, "Stamina Fill", 0.2f, 0.5f), kWell), kTolerance);
    // The third clip is 55 % full from the bottom.
    EXPECT_LT(difference(at(image, "Clip 3", 0.5f, 0.85f), kAmber), kTolerance);
    EXPECT_LT(difference(at(image, "Clip 3", 0.5f, 0.2f), kWell), kTolerance);
    // The reload dial sweeps 65 % clockwise from the top: the right side is filled, the upper
    // left (the last eighth) is not.
    EXPECT_LT(difference(at(image, "Reload Fill", 0.88f, 0.5f), kAmber), kTolerance);
    EXPECT_LT(difference(at(image, "Reload Fill", 0.23f, 0.23f), kWell), kTolerance);
}

TEST_F(UiGallery, SpritesShowTheirPictureTintedByTheImageColour) {
    const Image image = frame();
    const Color star = at(image, "Medal", 0.5f, 0.45f);
    EXPECT_GT(star.r, 0.8f);
    EXPECT_GT(star.g, 0.6f);
    EXPECT_LT(star.b, 0.4f) << "the medal's gold star";
    EXPECT_LT(difference(at(image, "Disc", 0.5f, 0.5f), kTeal), kTolerance) << "a white disc tinted teal";
    // Outside the disc, its square's corner shows the panel.
    EXPECT_GT(difference(at(image, "Disc", 0.03f, 0.03f), kTeal), 0.2f);

    // Both faces' atlases and the three pictures, uploaded once.
    EXPECT_EQ(overlay->gl().uploadedTextures(), 5u);
    frame();
    EXPECT_EQ(overlay->gl().uploadedTextures(), 5u);
    EXPECT_EQ(overlay->gl().drawCalls(), static_cast<int>(overlay->drawList().commands().size()));
}

TEST_F(UiGallery, AHalfAlphaGroupBlendsHalfwayOverWhatIsBehind) {
    auto& group = *runtime.find("Faded Group")->getComponent<ui::CanvasGroup>();
    const auto swatch = [&] { return at(frame(), "Swatch", 0.5f, 0.5f); };
    group.alpha = 0;
    const Color behind = swatch();
    group.alpha = 0.5f;
    const Color half = swatch();
    // The group's panel (#141b24 at alpha 0xd9) and then the swatch, each at half their alpha.
    const Color panel = mix(behind, hex(0x141b24), 0.5f * 0xd9 / 255.0f);
    EXPECT_LT(difference(half, mix(panel, kAmber, 0.5f)), kTolerance) << half.r << " " << half.g << " " << half.b;
    group.alpha = 1;
    EXPECT_LT(difference(swatch(), kAmber), kTolerance);
}

TEST_F(UiGallery, SteadyFramesAllocateNothing) {
    for (int i = 0; i < 3; ++i) frame();  // the first frames upload textures and size the buffers
    allocation_test::allocations = 0;
    allocation_test::counting = true;
    for (int i = 0; i < 5; ++i) runtime.frame(1.0f / 60);
    allocation_test::counting = false;
    EXPECT_EQ(allocation_test::allocations, 0);
}

// The game binary's own screenshot of the gallery (tests/platform/render/CMakeLists.txt runs the
// game first and names the picture); skipped when run on its own.
TEST(UiGalleryScreenshot, TheGameShowsTheGalleryInItsWindow) {
    const char* file = std::getenv("STEADY_GALLERY_SCREENSHOT");
    if (!file) GTEST_SKIP() << "needs the game's screenshot";
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    const auto image = SpriteImages::decodePng(bytes, error);
    ASSERT_TRUE(image) << file << ": " << error;
    ASSERT_EQ(image->width, kWidth);
    ASSERT_EQ(image->height, kHeight);

    Runtime layout;
    installPrefabs(layout, testing_support::dataDir());
    ASSERT_TRUE(loadSceneFile(layout, testing_support::dataDir() / "scenes/WidgetGallery.json"));
    const auto at = [&](const char* element, float fx, float fy) {
        const Rect r = render_test::windowRect(layout, element, kWidth, kHeight);
        return image->at(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy));
    };
    EXPECT_LT(difference(at("Play Button", 0.05f, 0.5f), kAmber), kTolerance);
    EXPECT_LT(difference(at("Health Fill", 0.35f, 0.5f), kGreen), kTolerance);
    EXPECT_LT(difference(at("Health Fill", 0.9f, 0.5f), kWell), kTolerance);
    int light = 0;
    const Rect title = render_test::windowRect(layout, "Title", kWidth, kHeight);
    for (int x = static_cast<int>(title.x); x < static_cast<int>(title.xMax()); ++x)
        light += brightness(image->at(x, static_cast<int>(title.center().y))) > 0.85f ? 1 : 0;
    EXPECT_GT(light, 20) << "the title's letters";
}
