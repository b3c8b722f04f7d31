#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/kit/player/PlayerRig.h"
#include "platform/physics/CapsuleCollider.h"
#include "soldiers/AI.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// The player rig of the kit's tests at the origin facing +z, and soldiers with a body collider.
struct Field {
    Field() { p.begin(); }

    AI& soldier(const std::string& name, int faction, const Vec3& at, float yaw) {
        GameObject& o = p.runtime.createObject(name);
        o.setLayer(13);
        o.transform().setPositionAndRotation(at, engine::eulerDegrees({0, yaw, 0}));
        auto& body = o.addComponent<engine::CapsuleCollider>();
        body.center = {0, 0.9f, 0};
        body.height = 1.8f;
        body.radius = 0.3f;
        AI& ai = o.addComponent<AI>();
        ai.factionNum = faction;
        ai.eyeHeight = 1.6f;
        ai.playerMotor.reset(p.motor);
        ai.weaponRack.reset(p.rack);
        // Two seconds of age put the soldier past the first second after spawning, in which it
        // sees nothing. The case for that second overwrites this with 0.5 s.
        ai.spawnTime = p.runtime.time().timeExact() - 2;
        return ai;
    }
    // Hands the player over as the target directly, so a test can examine sight without the
    // soldier first having to find the player. The hearing test leaves this out on purpose.
    void aimAtPlayer(AI& ai) {
        ai.target.reset(p.body);
        ai.targetEyeHeight = 0.25f * p.motor->capsuleHeight();
    }

    engine::LogCapture quiet;  // these soldiers have no agent, so no mesh: each says so
    kit_test::PlayerRig p;
};

TEST(Perception, WhoSeesThePlayerFromWhere) {
    struct Case {
        const char* what;
        float yaw;          // the soldier's facing; 180 faces the player
        float distance;     // along +z from the player
        bool wall = false, sprint = false, heard = false, hurt = false, hunt = false, justSpawned = false;
        bool sees;
    };
    // Distances of 20 and 31 lie on either side of the sight range. The rows with yaw 0 share one
    // position and differ in a single flag, so each shows that its flag alone makes up for facing
    // away.
    const Case cases[] = {
        {"in front, in range", 180, 20, false, false, false, false, false, false, true},
        {"in front, out of range", 180, 31, false, false, false, false, false, false, false},
        {"in front, behind a wall", 180, 20, true, false, false, false, false, false, false},
        {"behind it", 0, 20, false, false, false, false, false, false, false},
        {"behind it, sprinting", 0, 20, false, true, false, false, false, false, true},
        {"behind it, heard", 0, 20, false, false, true, false, false, false, true},
        {"behind it, hurt 3 s ago", 0, 20, false, false, false, true, false, false, true},
        {"behind it, hunting", 0, 20, false, false, false, false, true, false, true},
        {"beside it (90°)", 90, 20, false, false, false, false, false, false, true},
        {"within a second of spawning", 180, 20, false, false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        Field f;
        // For a distance of 20 the wall stands at z = 10 and reaches from y = -0.5 to 2.5, above
        // the soldier's eye height of 1.6.
        if (c.wall) f.p.box("Wall", {0, 1, c.distance / 2}, {4, 3, 0.3f});
        if (c.sprint) {
            f.p.input->sprintHold = true;
            f.p.input->moveY = 1;
        }
        f.p.frames(10);  // a sprinting player keeps running toward the soldier
        // Measured from the feet after the ten frames, so a player who has been sprinting still
        // starts at the row's distance.
        AI& ai = f.soldier("Enemy", 2, f.p.feet() + Vec3(0, 0, c.distance), c.yaw);
        f.aimAtPlayer(ai);
        ai.heardPlayer = c.heard;
        ai.huntPlayer = c.hunt;
        if (c.hurt) ai.attackedTime = f.p.runtime.time().timeExact() - 3;
        if (c.justSpawned) ai.spawnTime = f.p.runtime.time().timeExact() - 0.5;
        // Confirms that the held input really led to a sprint, and that no other row sprints;
        // otherwise a row could pass for the wrong reason.
        ASSERT_EQ(f.p.motor->sprinting(), c.sprint) << c.what;
        f.p.frames(3);
        ai.CanSeeTarget();
        EXPECT_EQ(ai.targetVisible, c.sees) << c.what;
        // Among the rows only "behind it" has yaw 0 and stays unseen, so the flag is checked there
        // alone.
        if (c.yaw == 0 && !c.sees) {
            EXPECT_TRUE(ai.playerIsBehind) << c.what;
        }
    }
}

TEST(Perception, AShotIsHeardWithinListenRangeUnlessSilentOrJustAfterADrop) {
    struct Case {
        const char* what;
        float distance;
        bool silent = false, dropped = false, fired = true;
        bool hears;
    };
    // The shots at 25 m and 35 m bracket the listen range. The last three rows are well inside it
    // at 10 m, so distance cannot be what keeps them unheard.
    const Case cases[] = {
        {"a shot at 25 m", 25, false, false, true, true},
        {"a shot at 35 m", 35, false, false, true, false},
        {"a silent shot", 10, true, false, true, false},
        {"a shot just after a drop", 10, false, true, true, false},
        {"no shot", 10, false, false, false, false},
    };
    for (const Case& c : cases) {
        Field f;
        f.p.weapon->silentShots = c.silent;
        f.p.frames(60);  // the rifle is out and ready
        // Behind a wall and facing away: hearing needs neither sight nor facing.
        f.p.box("Wall", {0, 1, 3}, {6, 3, 0.3f});
        AI& ai = f.soldier("Enemy", 2, {0, 0, c.distance}, 0);
        // Stamps the drop with the current time; only three frames pass before the shot.
        if (c.dropped) f.p.motor->dropTime = static_cast<float>(f.p.runtime.time().timeExact());
        f.p.frames(3);
        if (c.fired) {
            ASSERT_TRUE(f.p.weapon->fire()) << c.what;
        }
        f.p.frame();
        ai.CanSeeTarget();
        EXPECT_EQ(ai.heardPlayer, c.hears) << c.what;
        // The soldier was given no target, so finding the player's body here means that hearing
        // set it.
        EXPECT_EQ(ai.target.get(), c.hears ? f.p.body : nullptr) << c.what;
        if (c.hears) {
            // The exact comparison works because no frame runs after `CanSeeTarget`: the clock
            // still shows the time the soldier used.
            EXPECT_DOUBLE_EQ(ai.timeout, f.p.runtime.time().timeExact() + 6) << c.what;
        }
    }
}

TEST(Perception, AFriendlyDoesNotSeeAnEnemyThroughThePlayer) {
    Field f;
    // All three stand on x = 0, with the friendly at z = -5, the player at 0 and the enemy at 10,
    // so the player's body blocks the line between them.
    AI& friendly = f.soldier("Friend", 1, {0, 0, -5}, 0);
    AI& enemy = f.soldier("Enemy", 2, {0, 0, 10}, 180);
    friendly.target.reset(&enemy.gameObject());
    friendly.TargetAIComponent.reset(&enemy);
    friendly.targetEyeHeight = enemy.eyeHeight;
    f.p.frames(3);
    friendly.CanSeeTarget();
    EXPECT_FALSE(friendly.targetVisible) << "the player stands between them";
    // Three metres to the side clears the line while both soldiers stay where they were, so the
    // player is the only thing that changed.
    f.p.body->transform().setPosition({3, 0, 0});
    f.p.frames(3);
    friendly.CanSeeTarget();
    EXPECT_TRUE(friendly.targetVisible);
    // A friendly never turns its eyes on the player it has not been hurt by.
    EXPECT_EQ(friendly.target.get(), &enemy.gameObject());
}

TEST(Perception, ASoldierBehindAWallIsHeardForTwoSecondsAfterItsShot) {
    Field f;
    // Keeps the player well away from the line between the soldiers, leaving the wall at z = 5 as
    // the only obstacle.
    f.p.body->transform().setPosition({20, 0, 0});
    f.p.box("Wall", {0, 1, 5}, {4, 3, 0.3f});
    AI& listener = f.soldier("Friend", 1, {0, 0, 0}, 0);
    AI& enemy = f.soldier("Enemy", 2, {0, 0, 10}, 180);
    listener.target.reset(&enemy.gameObject());
    listener.TargetAIComponent.reset(&enemy);
    listener.targetEyeHeight = enemy.eyeHeight;
    f.p.frames(3);
    listener.CanSeeTarget();
    EXPECT_FALSE(listener.targetVisible);
    EXPECT_FALSE(listener.heardTarget) << "a quiet soldier behind a wall is not noticed";
    // The field holds the end of the audible period, not the moment of the shot: at time 10 it
    // becomes 12.
    enemy.attackTime = f.p.runtime.time().timeExact() + 2;  // it just fired
    listener.CanSeeTarget();
    EXPECT_TRUE(listener.heardTarget);
    EXPECT_DOUBLE_EQ(listener.timeout, f.p.runtime.time().timeExact() + 6);
    // A target switched off is dropped.
    enemy.setEnabled(false);
    // The enemy's audible period is still running, since no frame has passed, so the target is
    // lost because it was disabled and not because the sound ran out.
    listener.CanSeeTarget();
    EXPECT_EQ(listener.target.get(), nullptr);
    EXPECT_FALSE(listener.heardTarget);
}

}  // namespace
