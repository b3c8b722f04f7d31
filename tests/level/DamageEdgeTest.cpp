#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "level/ShippedLevel.h"
#include "platform/kit/player/LookSmoother.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/ui/Graphic.h"

using level_test::ShippedLevel;

// In the shipped scene a hit lights the screen's edge on the side it came from as the player
// faces at that moment, and the glow fades by itself.
namespace {

struct EdgeCase {
    const char* name;
    float facing;       // the view's yaw, degrees
    engine::Vec3 from;  // where the shot came from, relative to the player
    const char* lit;    // the edge that glows
};

float glow(level_test::GameplayFixture& f, const std::string& edge) {
    engine::GameObject* o = f.object("HUD/Damage Edge/" + edge);
    auto* g = o ? o->getComponent<engine::ui::Graphic>() : nullptr;
    return g && o->activeInHierarchy() ? g->color.a : 0.0f;
}

TEST(DamageEdge, TheEdgeTowardTheShooterGlowsAndFades) {
    const EdgeCase cases[] = {
        {"from the left", 0, {-8, 0, 0}, "Left"},
        {"from the right", 0, {8, 0, 0}, "Right"},
        {"from ahead", 0, {0, 0, 8}, "Top"},
        {"from behind", 0, {0, 0, -8}, "Bottom"},
        {"ahead of the player, who looks right", 90, {0, 0, 8}, "Left"},
        {"ahead of the player, who looks back", 180, {0, 0, 8}, "Bottom"},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShippedLevel s(0);
        s.start();
        auto& look = *s.f.runtime().findObjectOfType<engine::kit::LookSmoother>();
        look.setYaw(c.facing);
        s.f.frames(2);
        auto& vitals = *s.f.runtime().findObjectOfType<engine::kit::PlayerVitals>();
        vitals.ApplyDamageFrom(10, vitals.transform().position() + c.from);
        s.f.frames(2);
        for (const char* edge : {"Left", "Right", "Top", "Bottom"}) {
            if (std::string(edge) == c.lit) {
                EXPECT_GT(glow(s.f, edge), 0.5f) << edge;
            } else {
                EXPECT_LT(glow(s.f, edge), 0.05f) << edge;
            }
        }
        s.f.seconds(2);
        EXPECT_EQ(glow(s.f, c.lit), 0) << "faded";
    }
}

}  // namespace
