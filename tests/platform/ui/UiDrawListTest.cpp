/*
 * Builds UI draw lists from small scenes and checks the vertices, indices and batch commands that
 * come out. Each test sets up elements through the fixture, calls draw to rebuild the one list the
 * fixture owns, and inspects it directly or through helpers that reduce it to bounds, covered area
 * or a sequence of red values. Canvas coordinates count y upwards and window pixels count it
 * downwards, so expected tops are the window height minus the canvas height of the upper edge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

using namespace engine;
using namespace engine::ui;
using ui_test::testFonts;
using ui_test::UiFixture;

namespace {

// Adds a draw list to the UI fixture. The reference that draw returns is to this one list, so a
// later draw changes what an earlier reference shows.
struct DrawFixture : UiFixture {
    UiDrawList list;

    Image& image(std::string name, Rect r, Color color, GameObject* parent = nullptr) {
        auto& img = element(std::move(name), r, parent).addComponent<Image>();
        img.color = color;
        return img;
    }
    const UiDrawList& draw(int width = kWidth, int height = kHeight) {
        list.build(runtime, width, height);
        return list;
    }
    // The colours of the triangles in drawing order, one entry per draw of a colour.
    std::vector<float> reds() {
        // Walks the indices rather than the vertices, since they give the drawing order. Repeats
        // in a row collapse into one entry, so neighbouring elements need different reds to be
        // told apart.
        std::vector<float> out;
        for (auto index : draw().indices()) {
            const float r = list.vertices()[index].color.r;
            if (out.empty() || out.back() != r) out.push_back(r);
        }
        return out;
    }
};

// The area the triangles of the list cover, in window pixels.
float area(const UiDrawList& list) {
    float total = 0;
    const auto v = list.vertices();
    const auto i = list.indices();
    // Half the absolute cross product of two edges is a triangle's area, whichever way it winds.
    // Overlapping triangles count twice, so doubled geometry shows up as too large a sum.
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
        const Vec2 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
        total += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return total;
}

void expectRect(const Rect& actual, const Rect& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

Rect bounds(const UiDrawList& list) {
    // Starts inside out so that the first vertex replaces both corners; a list without vertices
    // would give a negative size.
    Vec2 lo(1e9f), hi(-1e9f);
    for (const auto& v : list.vertices()) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST(UiDrawList, DrawsCanvasesBySortingOrderThenParentsBeforeChildrenAndSiblingsInOrder) {
    DrawFixture f;
    Image& panel = f.image("Panel", {0, 0, 500, 500}, {0.1f, 0, 0, 1});
    f.image("Child", {10, 10, 50, 50}, {0.2f, 0, 0, 1}, &panel.gameObject());
    f.image("Sibling", {100, 100, 50, 50}, {0.3f, 0, 0, 1});
    GameObject& popup = f.runtime.createObject("Popup");
    popup.addComponent<Canvas>().sortingOrder = 2;
    f.image("Dialog", {0, 0, 100, 100}, {0.5f, 0, 0, 1}, &popup);
    GameObject& back = f.runtime.createObject("Backdrop");
    // Created last, yet -1 puts this canvas behind the HUD, so sorting order outranks creation
    // order.
    back.addComponent<Canvas>().sortingOrder = -1;
    f.image("Sky", {0, 0, 100, 100}, {0.05f, 0, 0, 1}, &back);
    const std::vector<float> expected = {0.05f, 0.1f, 0.2f, 0.3f, 0.5f};
    EXPECT_EQ(f.reds(), expected);

    // Detaching and attaching again makes the panel the last sibling, and its child moves with it:
    // 0.3 now comes before 0.1 and 0.2.
    panel.gameObject().transform().setParent(nullptr);
    panel.gameObject().transform().setParent(&f.root.transform());
    EXPECT_EQ(f.reds(), (std::vector<float>{0.05f, 0.3f, 0.1f, 0.2f, 0.5f})) << "moved to the front";
    // Deactivating the object removes everything under it, while disabling only the panel's image
    // leaves the child, 0.2, in the list.
    popup.setActive(false);
    panel.setEnabled(false);
    EXPECT_EQ(f.reds(), (std::vector<float>{0.05f, 0.3f, 0.2f})) << "hidden and disabled graphics are not drawn";
}

TEST(UiDrawList, PlacesElementsInWindowPixelsThroughTheCanvasScaleAndTransforms) {
    DrawFixture f;
    Image& bar = f.image("Bar", {100, 100, 200, 50}, {});
    // 1280/1920 gives a scale of 2/3. The bar's upper edge is at canvas height 150, so its top
    // lands at 720 - 100 = 620.
    expectRect(bounds(f.draw(1280, 720)), {100.0f * 2 / 3, 720 - 150.0f * 2 / 3, 200.0f * 2 / 3, 50.0f * 2 / 3}, "scaled");

    bar.transform().setLocalScale({2, 1, 1});  // about the pivot, its lower-left corner
    expectRect(bounds(f.draw()), {100, 1080 - 150, 400, 50}, "stretched");
    bar.transform().setLocalScale({1, 1, 1});
    // Moving the pivot to the centre needs a new position to keep the bar where it was: 100 +
    // 200/2 = 200 and 100 + 50/2 = 125.
    bar.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    bar.getComponent<RectTransform>()->anchoredPosition = {200, 125};
    bar.transform().setLocalEulerAngles({0, 0, 90});
    // Turned, the bar is 50 wide and 200 high about (200, 125). It spans 175 to 225 across and
    // reaches canvas height 225, which is window row 855.
    expectRect(bounds(f.draw()), {175, 1080 - 225, 50, 200}, "a quarter turn about its centre");
}

TEST(UiDrawList, FilledImagesDrawOnlyTheFilledPart) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        Rect expected;  // bounds in window pixels; the image is 100..300 × 100..300 in the canvas
    };
    // The whole image covers window rows 780 to 980. A quarter from the right starts at 300 - 50 =
    // 250, and a quarter from the bottom starts at 980 - 50 = 930. Half a turn clockwise from
    // three o'clock sweeps the lower half, rows 880 to 980.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {100, 780, 50, 200}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {250, 780, 50, 200}},
        {FillMethod::Horizontal, FillOrigin::Top, 0.5f, {100, 780, 100, 200}},  // no top edge across: from the left
        {FillMethod::Vertical, FillOrigin::Bottom, 0.25f, {100, 930, 200, 50}},
        {FillMethod::Vertical, FillOrigin::Top, 0.25f, {100, 780, 200, 50}},
        {FillMethod::Radial360, FillOrigin::Top, 0.25f, {200, 780, 100, 100}},  // clockwise from twelve o'clock
        {FillMethod::Radial360, FillOrigin::Right, 0.5f, {100, 880, 200, 100}},
    };
    for (const auto& c : cases) {
        DrawFixture f;
        Image& bar = f.image("loadingBar", {100, 100, 200, 200}, {});
        bar.type = ImageType::Filled;
        bar.fillMethod = c.method;
        bar.fillOrigin = c.origin;
        bar.setFillAmount(c.amount);
        const std::string what = std::to_string(static_cast<int>(c.method)) + "/" + std::to_string(static_cast<int>(c.origin));
        expectRect(bounds(f.draw()), c.expected, what.c_str());
        // Bounds alone would accept a wrong shape inside the right box, so the area is compared
        // too: a quarter of 200 × 200 is 10000.
        EXPECT_NEAR(area(f.list), c.amount * 200 * 200, 0.5f) << what;
    }
}

TEST(UiDrawList, ARadialFillCoversItsShareOfTheImageAtEveryEighth) {
    for (bool clockwise : {true, false})
        for (int eighths = 0; eighths <= 8; ++eighths) {
            DrawFixture f;
            // The image is deliberately not square. An eighth of its area is 5625, the triangle
            // from the centre (half sizes 150 and 75) to a corner: 150 × 75 / 2. A true 45 degree
            // ray would cover only 75 × 75 / 2 = 2812.5, so the sweep has to follow the image's
            // proportions.
            Image& clock = f.image("Timer", {100, 100, 300, 150}, {});
            clock.type = ImageType::Filled;
            clock.fillMethod = FillMethod::Radial360;
            clock.fillOrigin = FillOrigin::Bottom;
            clock.fillClockwise = clockwise;
            clock.setFillAmount(static_cast<float>(eighths) / 8);
            // The ends count as well: 0/8 must cover nothing and 8/8 the full 45000.
            EXPECT_NEAR(area(f.draw()), 300 * 150 * static_cast<float>(eighths) / 8, 0.5f) << eighths << "/8";
        }
    // From six o'clock a quarter clockwise is the lower-left quadrant.
    DrawFixture f;
    Image& clock = f.image("Timer", {0, 0, 200, 200}, {});
    clock.type = ImageType::Filled;
    clock.fillMethod = FillMethod::Radial360;
    clock.fillOrigin = FillOrigin::Bottom;
    clock.setFillAmount(0.25f);
    expectRect(bounds(f.draw()), {0, 980, 100, 100}, "lower-left quadrant");
}

TEST(UiDrawList, SlicedImagesKeepTheirBorders) {
    DrawFixture f;
    Image& frame = f.image("Dialog", {100, 100, 400, 300}, {});
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {64, 64};
    sprite->border = {16, 8, 16, 24};  // left, bottom, right, top
    frame.sprite = sprite;
    frame.type = ImageType::Sliced;
    const auto& list = f.draw();
    // Nine pieces of two triangles each, all in one command because they share the sprite.
    ASSERT_EQ(list.indices().size(), 9u * 6);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].texture, UiTexture::Sprite);
    EXPECT_EQ(list.commands()[0].sprite, sprite.get());
    // The lower-left corner piece: 16 × 8 pixels showing the sprite's 16 × 8 corner.
    const auto& v = list.vertices();
    // Vertex 0 is the piece's lower-left corner and vertex 2 its upper-right, 16 across and 8 up:
    // 980 - 8 = 972.
    EXPECT_EQ(v[0].position, Vec2(100, 980));
    EXPECT_EQ(v[2].position, Vec2(116, 972));
    EXPECT_EQ(v[0].uv, Vec2(0, 1));
    // Texture v runs downwards, so the sprite's bottom is 1 and 8 of 64 pixels above it is 0.875;
    // 16 of 64 across is 0.25.
    EXPECT_EQ(v[2].uv, Vec2(0.25f, 1 - 8.0f / 64));
    // The frame still fills its whole rectangle, so the parts between the borders stretch: 32
    // sprite pixels span 400 - 32 = 368 across.
    expectRect(bounds(list), {100, 680, 400, 300});
}

TEST(UiDrawList, ColoursCarryTheSelectableTintAndTheCanvasGroupsAlpha) {
    struct Case {
        const char* what;
        SelectionState pointer;
        bool locked;
        Color tint;
    };
    // In the last row the pointer is still pressing, but the locked group must win and select the
    // disabled colour.
    const Case cases[] = {
        {"normal", SelectionState::Normal, false, {1, 1, 1, 1}},
        {"hovered", SelectionState::Highlighted, false, {0.9f, 0.9f, 0.9f, 1}},
        {"pressed", SelectionState::Pressed, false, {0.5f, 0.5f, 0.5f, 1}},
        {"locked by its dialog", SelectionState::Pressed, true, {0.4f, 0.4f, 0.4f, 0.5f}},
    };
    for (const auto& c : cases) {
        DrawFixture f;
        // The dialog has no graphic of its own, so vertex 0 below belongs to the button's image.
        GameObject& dialog = f.element("Pause", {0, 0, 1920, 1080});
        auto& group = dialog.addComponent<CanvasGroup>();
        group.alpha = 0.5f;
        auto& button = f.widget<Button>("Resume", {100, 100, 200, 80}, &dialog);
        button.getComponent<Image>()->color = {1, 0.5f, 0, 1};
        button.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
        button.pressedColor = {0.5f, 0.5f, 0.5f, 1};
        button.disabledColor = {0.4f, 0.4f, 0.4f, 0.5f};
        button.setPointerState(c.pointer);
        group.interactable = !c.locked;
        // Image colour, tint and group alpha multiply. Locked, green is 0.5 × 0.4 = 0.2 and alpha
        // is 1 × 0.5 × 0.5 = 0.25; the group's alpha leaves red, green and blue alone.
        const Color drawn = f.draw().vertices()[0].color;
        EXPECT_FLOAT_EQ(drawn.r, c.tint.r) << c.what;
        EXPECT_FLOAT_EQ(drawn.g, 0.5f * c.tint.g) << c.what;
        EXPECT_FLOAT_EQ(drawn.b, 0) << c.what;
        EXPECT_FLOAT_EQ(drawn.a, 0.5f * c.tint.a) << c.what;
    }

    DrawFixture f;
    auto& button = f.widget<Button>("Fire", {100, 100, 200, 80});
    auto& label = f.element("Label", {0, 0, 200, 80}, &button.gameObject()).addComponent<Image>();
    button.targetGraphic = &label;
    button.setPointerState(SelectionState::Pressed);
    const auto& v = f.draw().vertices();
    // Two plain quads of four vertices: the button's image first, then its child label from vertex
    // 4.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0].color, Color{}) << "the button's own image is not the target";
    EXPECT_EQ(v[4].color, button.pressedColor);

    // Set on the root, so it fades the button and label below it; at zero their geometry is left
    // out rather than drawn transparent.
    f.root.addComponent<CanvasGroup>().alpha = 0;
    EXPECT_TRUE(f.draw().vertices().empty()) << "nothing is drawn fully faded";
}

TEST(UiDrawList, TextsBecomeGlyphQuadsSampledFromTheFontAtlas) {
    DrawFixture f;
    // The tests below compare fonts by address, so the installed library has to be the same static
    // one that they ask.
    FontLibrary::install(f.runtime, testFonts());
    f.image("Backdrop", {0, 0, 1920, 1080}, {0, 0, 0, 1});
    auto& label = f.element("hudTimeText", {100, 900, 300, 100}).addComponent<Text>();
    label.text = "1 : 15";
    label.fontSize = 48;
    label.color = {1, 1, 0, 1};
    auto& bold = f.element("hudWaveText", {500, 900, 300, 100}).addComponent<Text>();
    bold.text = "WAVE 2";
    bold.fontStyle = FontStyle::Bold;

    const auto& list = f.draw();
    // The backdrop's plain colour draws in the first text's batch.
    ASSERT_EQ(list.commands().size(), 2u);
    // Two commands cover three elements: the backdrop has no texture of its own and joins the
    // normal font's batch, while the bold text needs another atlas and starts a second one.
    EXPECT_EQ(list.commands()[0].texture, UiTexture::FontAtlas);
    EXPECT_EQ(list.commands()[0].font, &testFonts().font(FontStyle::Normal));
    EXPECT_EQ(list.commands()[1].font, &testFonts().font(FontStyle::Bold));
    EXPECT_EQ(list.commands()[0].indexCount, 6u + 4u * 6) << "the backdrop, then '1', ':', '1', '5'; spaces draw nothing";
    // The shade value is carried per vertex, which is what lets a plain quad and distance-field
    // glyphs share a command.
    EXPECT_EQ(list.vertices()[0].shade, static_cast<float>(UiShade::Color));

    const Glyph& one = testFonts().font(FontStyle::Normal).glyph(U'1');
    // The backdrop's quad uses the first six indices, so index 6 leads to the first vertex of the
    // first glyph.
    const auto& first = list.vertices()[list.indices()[6]];
    EXPECT_EQ(first.shade, static_cast<float>(UiShade::DistanceField));
    EXPECT_EQ(first.uv, Vec2(one.uvMin.x, one.uvMax.y)) << "the lower-left corner of the '1'";
    EXPECT_EQ(first.color, label.color);
    // A glyph's quad may begin slightly left of its rectangle: up to a fifth of the font size, 9.6
    // pixels, is accepted.
    EXPECT_GE(first.position.x, 100 - 48 * 0.2f);
    EXPECT_GT(first.position.y, 1080 - 1000) << "inside its rectangle";
    EXPECT_LT(first.position.y, 1080 - 900) << "inside its rectangle";

    // With the first text empty its batch disappears, and the backdrop joins the bold text's batch
    // instead, leaving one command.
    label.text = "";
    EXPECT_EQ(f.draw().commands().size(), 1u);
    EXPECT_EQ(f.list.commands()[0].font, &testFonts().font(FontStyle::Bold));
}

TEST(UiDrawList, ASpriteBetweenTextsStartsItsOwnBatch) {
    DrawFixture f;
    FontLibrary::install(f.runtime, testFonts());
    auto& before = f.element("Before", {0, 0, 100, 50}).addComponent<Text>();
    before.text = "A";
    // This pointer also keeps the sprite alive while its address is compared with the command's.
    auto sprite = std::make_shared<Sprite>();
    f.image("Star", {0, 100, 50, 50}, {}).sprite = sprite;
    f.image("Plain", {0, 200, 50, 50}, {});
    auto& after = f.element("After", {0, 300, 100, 50}).addComponent<Text>();
    after.text = "B";
    const auto commands = f.draw().commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].texture, UiTexture::FontAtlas);
    EXPECT_EQ(commands[1].texture, UiTexture::Sprite);
    EXPECT_EQ(commands[1].sprite, sprite.get());
    // Two quads of six indices each. The plain image has no texture to switch to, so it stays in
    // the batch that is open when its turn comes.
    EXPECT_EQ(commands[1].indexCount, 12u) << "the plain image joined the sprite's batch";
    EXPECT_EQ(commands[2].texture, UiTexture::FontAtlas);
    // The commands cut one index buffer into adjoining ranges: the last text starts right after
    // those 12 indices.
    EXPECT_EQ(commands[2].firstIndex, commands[1].firstIndex + 12);
}

}  // namespace
