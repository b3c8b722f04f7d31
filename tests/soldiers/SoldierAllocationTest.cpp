#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SoldierField.h"
#include "support/AllocationCounter.h"

namespace {

using engine::Vec3;
using soldier_test::SoldierField;

// What the level does while it loads, for the soldier's components.
void prepare(AI& ai) {
    ai.PrepareForPlay();
    ai.getComponent<engine::kit::NpcGun>()->PrepareForPlay();
}

// Two squads in a firefight that nobody wins (hit points no round uses up), a patrol joining
// in and the player in the enemies' sights: once under way, no frame allocates.
TEST(SoldierAllocation, AFirefightOnceUnderWayAllocatesNothing) {
    SoldierField f;
    f.p.box("Cover", {0, 0.6f, 12}, {4, 1.2f, 0.5f});
    f.bake();
    f.p.vitals->hitPoints = 1e9f;
    auto step = std::make_shared<engine::AudioClip>();
    step->sampleRate = 8000;
    step->samples.assign(800, 500);
    engine::kit::PatrolRoute& route = f.route("Route", {{-12, 0, 4}, {12, 0, 4}});
    std::vector<AI*> squad;
    for (int i = 0; i < 4; ++i) {
        for (int faction : {1, 2}) {
            AI& ai = f.soldier("Soldier " + std::to_string(faction) + "." + std::to_string(i), faction,
                               {-6.0f + 4.0f * static_cast<float>(i), 0, faction == 1 ? 6.0f : 18.0f}, faction == 1 ? 0.0f : 180.0f);
            ai.getComponent<engine::kit::DamageReceiver>()->hitPoints = 1e9f;
            ai.footSteps.push_back(step);
            squad.push_back(&ai);
        }
    }
    AI& patrol = f.soldier("Patrol", 1, {-12, 0, 2}, 90);
    patrol.patrolRoute.reset(&route);
    patrol.walkSpeed = 3;
    squad.push_back(&patrol);
    // As the level does: everything prepared while it loads, then the wave comes up.
    for (AI* ai : squad) prepare(*ai);
    for (AI* ai : squad) f.place(*ai);

    f.p.seconds(10);
    int shotsBefore = 0;
    for (const auto& s : f.roster->Npcs) shotsBefore += s->getComponent<engine::kit::NpcGun>()->bulletsLeft;
    allocation_test::allocations = 0;
    allocation_test::counting = true;
    f.p.seconds(10);
    allocation_test::counting = false;
    EXPECT_EQ(allocation_test::allocations, 0);
    int shotsAfter = 0;
    for (const auto& s : f.roster->Npcs) shotsAfter += s->getComponent<engine::kit::NpcGun>()->bulletsLeft;
    EXPECT_NE(shotsBefore, shotsAfter) << "the squads were fighting";
}

}  // namespace
