#include <gtest/gtest.h>

#include "SoldierField.h"
#include "platform/render/DebugLines.h"
#include "soldiers/SoldierOverlay.h"

namespace {

using engine::Color;
using soldier_test::SoldierField;

int linesOf(const engine::DebugLines& lines, const Color& color) {
    int n = 0;
    for (size_t i = 0; i < lines.vertices().size(); i += 2) n += lines.vertices()[i].color == color;
    return n;
}

TEST(SoldierOverlay, ShowsTheMeshThePathsAndTheGizmosOnlyWhileSwitchedOn) {
    SoldierField f;
    auto& overlay = f.roster->gameObject().addComponent<SoldierOverlay>();
    f.bake();
    AI& walker = f.place(f.soldier("Walker", 1, {-8, 0, 8}, 90));
    f.p.seconds(1);
    walker.GoToPosition({8, 0, 8}, true);
    f.p.seconds(0.5f);
    engine::DebugLines& lines = engine::DebugLines::of(f.p.runtime);
    EXPECT_TRUE(lines.vertices().empty()) << "nothing drawn while the overlay is off";

    overlay.setShown(true);
    f.p.frame();
    EXPECT_GT(linesOf(lines, {0.2f, 0.75f, 1.0f, 0.55f}), 10) << "the walkable surface";
    EXPECT_GE(linesOf(lines, {1.0f, 0.45f, 0.1f, 1.0f}), 1) << "the walker's path";
    EXPECT_EQ(linesOf(lines, {1, 0.92156863f, 0.015686275f, 1}) % 36, 0) << "yellow spheres of 36 segments";
    EXPECT_GE(linesOf(lines, {1, 0.92156863f, 0.015686275f, 1}), 36) << "the soldier's own sphere";

    overlay.setShown(false);
    f.p.frame();
    EXPECT_TRUE(lines.vertices().empty());
}

}  // namespace
