#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SoldierField.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/kit/npc/NpcSpawnPoint.h"

namespace {

using engine::Vec3;
using soldier_test::SoldierField;

// A soldier that notices nothing: it stands its ground whatever happens.
void deafAndBlind(AI& ai) {
    ai.attackRange = ai.attackRangeAmt = 1;
    ai.listenRange = 0;
}

int shotsFired(const AI& ai) {
    const engine::kit::NpcGun* gun = ai.getComponent<engine::kit::NpcGun>();
    return gun->bulletsPerClip - gun->bulletsLeft;
}

TEST(SoldierBehaviour, EachFactionPicksItsEnemyAmongSoldiersAndThePlayer) {
    struct Case {
        int searcher, other;
        const char* picks;  // "other", "player" or "none"
    };
    const Case cases[] = {
        {1, 2, "other"},  {1, 3, "other"},  {1, 1, "none"},   {2, 1, "other"},  {2, 3, "other"},
        {2, 2, "player"}, {3, 2, "other"},  {3, 1, "other"},  {3, 3, "player"}, {5, 2, "player"},
        {2, 5, "player"},
    };
    for (const Case& c : cases) {
        SoldierField f;
        f.bake();
        // The other soldier is nearer than the player, both well inside the range.
        AI& searcher = f.place(f.soldier("Searcher", c.searcher, {0, 0, 12}, 180));
        AI& other = f.soldier("Other", c.other, {6, 0, 12}, 0);
        deafAndBlind(other);
        f.place(other);
        f.p.seconds(0.8f);
        const std::string what = std::to_string(c.searcher) + " beside " + std::to_string(c.other);
        const engine::GameObject* expected = std::string(c.picks) == "other"    ? &other.gameObject()
                                             : std::string(c.picks) == "player" ? f.p.body
                                                                                : nullptr;
        EXPECT_EQ(searcher.target.get(), expected) << what;
    }
}

TEST(SoldierBehaviour, AFriendlyHoldsItsFireWhileThePlayerStandsInTheLine) {
    SoldierField f;
    f.bake();
    AI& friendly = f.place(f.soldier("Friend", 1, {0, 0, -6}, 0));
    AI& enemy = f.soldier("Enemy", 2, {0, 0, 7}, 0);
    deafAndBlind(enemy);
    f.place(enemy);
    f.p.seconds(6);
    EXPECT_EQ(friendly.target.get(), &enemy.gameObject()) << "it has picked the enemy";
    EXPECT_EQ(shotsFired(friendly), 0);
    EXPECT_EQ(f.p.vitals->hitPoints, 100);

    // The player steps out of the line: the friendly opens fire.
    f.p.body->transform().setPosition({3, 0, 0});
    f.p.seconds(6);
    EXPECT_GT(shotsFired(friendly), 0);
    EXPECT_LT(enemy.getComponent<engine::kit::DamageReceiver>()->hitPoints, 100);
    EXPECT_EQ(f.p.vitals->hitPoints, 100) << "no round of the friendly's found the player";
}

TEST(SoldierBehaviour, APatrolWalksItsRouteBackAndForthOrStopsAtTheEnd) {
    struct Case {
        const char* what;
        int waypoints;
        bool once;
        std::vector<int> visits;  // waypoint indices headed for, in order
        bool watchesAtTheEnd;
    };
    const Case cases[] = {
        {"ping-pong", 3, false, {0, 1, 2, 1, 0, 1}, false},
        {"once", 3, true, {0, 1, 2}, true},
        {"one waypoint", 1, false, {0}, true},
    };
    for (const Case& c : cases) {
        SoldierField f;
        f.bake();
        const Vec3 points[] = {{-6, 0, 10}, {0, 0, 10}, {6, 0, 10}};
        engine::kit::PatrolRoute& route =
            c.waypoints == 1 ? f.route("Route", {points[0]}) : f.route("Route", {points[0], points[1], points[2]});
        AI& ai = f.soldier("Sentry", 1, {-6, 0, 4}, 0);
        ai.patrolRoute.reset(&route);
        ai.patrolOnce = c.once;
        ai.walkSpeed = 3;
        f.place(ai);
        std::vector<int> visits;
        for (int frame = 0; frame < 60 * 40 && visits.size() < c.visits.size() + 1; ++frame) {
            f.p.frame();
            const int i = route.indexOf(ai.curWayPoint.get());
            if (visits.empty() || visits.back() != i) visits.push_back(i);
        }
        visits.resize(std::min(visits.size(), c.visits.size()));
        EXPECT_EQ(visits, c.visits) << c.what;
        if (c.watchesAtTheEnd) {
            f.p.seconds(3);
            EXPECT_EQ(ai.mode(), AI::Mode::Watching) << c.what;
            const Vec3 last = route.wayPoints.back()->transform().position();
            EXPECT_LT(glm::distance(f.flat(ai), last), ai.pickNextDestDist + 0.5f) << c.what;
        } else {
            EXPECT_EQ(ai.mode(), AI::Mode::Patrolling) << c.what;
        }
    }
}

TEST(SoldierBehaviour, ASpawnedSoldierRunsToItsFirstWaypointAndWalksFromThere) {
    SoldierField f;
    f.bake();
    engine::kit::PatrolRoute& route = f.route("Route", {{-8, 0, 10}, {8, 0, 10}});
    AI& model = f.soldier("Rifleman", 1, {0, 0, 0}, 0);  // stays inactive: the spawn point's template
    model.walkSpeed = 2;
    engine::GameObject& point = f.p.runtime.createObject("Spawn");
    point.setActive(false);
    point.transform().setPosition({8, 0, 2});
    auto& spawner = point.addComponent<engine::kit::NpcSpawnPoint>();
    spawner.npcPrefab.reset(&model.gameObject());
    spawner.patrolRoute.reset(&route);
    point.setActive(true);
    f.p.frames(3);
    ASSERT_EQ(spawner.NPCs.size(), 1u);
    AI& ai = static_cast<AI&>(*spawner.NPCs[0]);
    const engine::NavMeshAgent& agent = *ai.getComponent<engine::NavMeshAgent>();

    float legOne = 0, legTwo = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        f.p.frame();
        const int heading = route.indexOf(ai.curWayPoint.get());
        (heading == 0 ? legOne : legTwo) = std::max(heading == 0 ? legOne : legTwo, agent.speed);
        if (heading == 1 && glm::distance(f.flat(ai), Vec3(-8, 0, 10)) > 5) break;
    }
    EXPECT_EQ(legOne, ai.runSpeed) << "to the first waypoint at a run";
    EXPECT_EQ(legTwo, ai.walkSpeed) << "and on at a walk";
    EXPECT_TRUE(ai.walkOnPatrol);
}

TEST(SoldierBehaviour, AnEnemyChasesThePlayerIntoRangeAndShootsOnlyWhenFacingIt) {
    SoldierField f;
    f.bake();
    AI& enemy = f.place(f.soldier("Enemy", 2, {0, 0, 25}, 90));  // side on to the player
    const engine::NavMeshAgent& agent = *enemy.getComponent<engine::NavMeshAgent>();
    bool ranFarOut = false;
    int shots = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        f.p.frame();
        const float d = glm::distance(enemy.transform().position(), f.p.feet());
        if (d > enemy.shootRange + 1 && agent.speed == enemy.runSpeed && glm::length(agent.velocity()) > 1) ranFarOut = true;
        if (shotsFired(enemy) > shots) {
            shots = shotsFired(enemy);
            Vec3 to = enemy.lastVisibleTargetPosition - enemy.transform().position();
            to.y = 0;
            const float angle = glm::degrees(std::acos(glm::dot(glm::normalize(to), enemy.transform().forward())));
            EXPECT_LT(angle, AI::shootAngle) << "shot " << shots;
            EXPECT_LT(d, enemy.shootRange) << "shot " << shots;
        }
    }
    EXPECT_TRUE(ranFarOut) << "a target beyond the shoot range is chased at a run";
    EXPECT_GT(shots, 1);
    EXPECT_LT(f.p.vitals->hitPoints, 100);
}

TEST(SoldierBehaviour, ASoldierBehindAWallHearsTheShotAndComesRoundToFight) {
    SoldierField f;
    f.p.box("Wall", {0, 1.5f, 6}, {10, 3, 0.4f});
    f.bake();
    AI& enemy = f.place(f.soldier("Enemy", 2, {0, 0, 12}, 0));  // facing away, the wall between
    f.p.frames(60);
    f.p.seconds(2);
    EXPECT_FALSE(enemy.heardPlayer);
    EXPECT_NE(enemy.mode(), AI::Mode::Attacking) << "a quiet player behind a wall is not noticed";

    ASSERT_TRUE(f.p.weapon->fire());
    f.p.seconds(0.5f);
    EXPECT_TRUE(enemy.heardPlayer);
    EXPECT_EQ(enemy.target.get(), f.p.body);
    EXPECT_EQ(enemy.mode(), AI::Mode::Attacking);
    f.p.seconds(15);
    EXPECT_GT(shotsFired(enemy), 0);
    EXPECT_LT(f.p.vitals->hitPoints, 100);
}

TEST(SoldierBehaviour, AWaveOfTwentyThinksAFewAtATimeEveryThirdOfASecond) {
    SoldierField f;
    f.bake();
    std::vector<AI*> wave;
    engine::GameObject& parent = f.p.runtime.createObject("Wave");
    parent.setActive(false);
    for (int i = 0; i < 20; ++i)
        wave.push_back(&f.place(f.soldier("Soldier " + std::to_string(i), 1, {-10 + i, 0, 15}, 180, &parent.transform())));
    parent.setActive(true);
    f.p.seconds(1);
    std::vector<int> before(wave.size());
    int busiest = 0, total = 0;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        for (size_t i = 0; i < wave.size(); ++i) before[i] = wave[i]->decisionCount();
        f.p.frame();
        int thinking = 0;
        for (size_t i = 0; i < wave.size(); ++i) thinking += wave[i]->decisionCount() - before[i];
        busiest = std::max(busiest, thinking);
        total += thinking;
    }
    EXPECT_LE(busiest, 2);
    EXPECT_NEAR(total, 20 * 10, 20) << "each thinks every 0.3 s";
}

TEST(SoldierBehaviour, ASoldierWithNoMeshUnderItSaysSoAndStaysIdle) {
    engine::LogCapture log;
    SoldierField f;
    f.p.begin();  // no mesh baked
    AI& ai = f.place(f.soldier("Lost", 2, {0, 0, 10}, 180));
    f.p.seconds(2);
    int said = 0;
    for (const auto& line : log.lines())
        said += line.text ==
                "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC closer to "
                "navmesh.";
    EXPECT_EQ(said, 1);
    EXPECT_EQ(ai.mode(), AI::Mode::Idle);
    EXPECT_EQ(f.p.runtime.routines().runningCount(ai), 0);
    EXPECT_EQ(ai.target.get(), nullptr);
}

}  // namespace
