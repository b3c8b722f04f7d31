#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Routine.h"
#include "platform/kit/npc/DamageReceiver.h"
#include "platform/kit/npc/NpcGun.h"
#include "platform/kit/npc/NpcRoster.h"
#include "platform/kit/npc/NpcSoldier.h"
#include "platform/kit/npc/NpcSpawnPoint.h"
#include "platform/kit/npc/PatrolRoute.h"
#include "platform/kit/player/PlayerRig.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::kit::DamageReceiver;
using engine::kit::NpcGun;
using engine::kit::NpcRoster;
using engine::kit::NpcSoldier;

// A soldier that counts what the kit asks of it and keeps a routine running.
class ProbeSoldier : public NpcSoldier {
public:
    int spawns = 0;
    int moveLines = 0;
    bool routineAlive = false;
    void SpawnNPC() override {
        ++spawns;
        startRoutine(keepBusy());
    }
    bool speakMoveOrder() override {
        ++moveLines;
        return true;
    }

private:
    engine::Routine keepBusy() {
        routineAlive = true;
        for (;;) co_await engine::nextFrame();
    }
};

STEADY_REGISTER(ProbeSoldier) { r.base<NpcSoldier>(); }

// The player rig of the kit's tests, a roster on "NPC Manager" and soldiers made on demand,
// each with a body collider on layer 13, a damage receiver and a gun.
struct Squad {
    // The roster object exists before begin() is called, and it carries the name the NpcRoster
    // class itself defines.
    Squad() {
        roster = &p.runtime.createObject(NpcRoster::objectName).addComponent<NpcRoster>();
        p.begin();
    }

    // The soldier is appended to the roster last, so the order of calls to this helper is the
    // roster's order. The tie test relies on that.
    ProbeSoldier& soldier(const std::string& name, int faction, const Vec3& at, float yaw = 0) {
        GameObject& o = p.runtime.createObject(name);
        // The object stays inactive while it is put together, so its components first become
        // active with faction, eye height and accuracy already set.
        o.setActive(false);
        o.setLayer(13);
        o.transform().setPositionAndRotation(at, engine::eulerDegrees({0, yaw, 0}));
        auto& body = o.addComponent<engine::CapsuleCollider>();
        // A centre at 0.9 with a height of 1.8 puts the bottom of the capsule at 0.9 - 0.9 = 0, so
        // the position passed in is where the feet stand.
        body.center = {0, 0.9f, 0};
        body.height = 1.8f;
        body.radius = 0.3f;
        auto& s = o.addComponent<ProbeSoldier>();
        s.factionNum = faction;
        s.eyeHeight = 1.6f;
        o.addComponent<DamageReceiver>();
        // Without scatter a shot goes exactly where it is aimed, which the hit tests need. The
        // scatter test sets its own value.
        o.addComponent<NpcGun>().inaccuracy = 0;
        o.setActive(true);
        roster->add(s);
        return s;
    }

    kit_test::PlayerRig p;
    // Points into the runtime that p holds, so it must not be used after the squad is gone.
    NpcRoster* roster;
};

TEST(NpcRoster, FindClosestTargetFollowsTheFactionsAndTheSneakRanges) {
    enum class Want { Nothing, Player, Near, Far };
    // Distances are measured from the searcher at the origin: Near stands on +x, Far on +z and the
    // player on -x, so nobody hides anybody else. The four flags set the player's stance and what
    // the searcher knows of the player.
    struct Case {
        const char* what;
        int searcher;
        int nearFaction;
        float nearAt;
        int farFaction;
        float farAt;
        float playerAt;
        bool crouch = false, prone = false, heard = false, hunt = false;
        Want want;
    };
    // In the first row the searcher is faction 2: the soldier at 3 is its own, which leaves the
    // hostile one at 8 against the player at 10, so Far wins. The sneak rows put the hostile
    // soldier at 40, beyond the range of 30, so the player alone decides. Crouching cuts the range
    // to 0.4 x 30 = 12, prone to 0.75 x 12 = 9, and the player stands half a metre to either side
    // of that limit.
    const Case cases[] = {
        {"enemy: the hostile soldier nearer than the player", 2, 2, 3, 1, 8, 10, false, false, false, false, Want::Far},
        {"enemy: the player nearer than any hostile", 2, 2, 3, 1, 12, 10, false, false, false, false, Want::Player},
        {"friendly: never the player", 1, 1, 3, 2, 12, 5, false, false, false, false, Want::Far},
        {"friendly: faction 3 is hostile", 1, 3, 4, 2, 6, 5, false, false, false, false, Want::Near},
        {"faction 3: everyone but its own", 3, 3, 2, 1, 6, 9, false, false, false, false, Want::Far},
        {"other faction: the player only", 5, 1, 3, 2, 4, 9, false, false, false, false, Want::Player},
        {"out of range: nothing changes", 2, 2, 3, 1, 31, 35, false, false, false, false, Want::Nothing},
        {"crouching just outside 0.4 x 30", 2, 2, 3, 1, 40, 12.5f, true, false, false, false, Want::Nothing},
        {"crouching just inside 0.4 x 30", 2, 2, 3, 1, 40, 11.5f, true, false, false, false, Want::Player},
        {"prone just outside 0.75 x 12", 2, 2, 3, 1, 40, 9.5f, false, true, false, false, Want::Nothing},
        {"prone just inside 0.75 x 12", 2, 2, 3, 1, 40, 8.5f, false, true, false, false, Want::Player},
        {"heard: the full range against a crouching player", 2, 2, 3, 1, 40, 20, true, false, true, false, Want::Player},
        {"hunting: the player whatever is nearer", 2, 1, 2, 1, 4, 25, false, false, false, true, Want::Player},
    };
    for (const Case& c : cases) {
        Squad squad;
        squad.p.input->crouchHold = c.crouch;
        squad.p.input->proneHold = c.prone;
        // The stance keys are held for a few frames before the search, so that the motor has taken
        // up the stance the sneak range depends on.
        squad.p.frames(3);
        ProbeSoldier& searcher = squad.soldier("Searcher", c.searcher, {0, 0, 0});
        ProbeSoldier& near = squad.soldier("Near", c.nearFaction, {c.nearAt, 0, 0});
        ProbeSoldier& far = squad.soldier("Far", c.farFaction, {0, 0, c.farAt});
        // No frame runs between this move and the search, so the roster has to work from where the
        // body is now.
        squad.p.body->transform().setPosition({-c.playerAt, 0, 0});
        searcher.heardPlayer = c.heard;
        searcher.huntPlayer = c.hunt;
        // The answer is written into the searcher's own fields. Here 30 is the full range, before
        // any sneak factor.
        squad.roster->FindClosestTarget(searcher.gameObject(), searcher, {0, 0, 0}, 30, c.searcher);
        // A new searcher has no target, so a search that changes nothing shows up as null.
        GameObject* expected = c.want == Want::Player ? squad.p.body
                               : c.want == Want::Near ? &near.gameObject()
                               : c.want == Want::Far  ? &far.gameObject()
                                                      : nullptr;
        EXPECT_EQ(searcher.target.get(), expected) << c.what;
        // The player is no soldier, so the soldier reference stays empty. The aim height is a
        // quarter of the capsule: 0.45 for a standing player of 1.8, 0.3 for a crouching one of
        // 1.2.
        if (c.want == Want::Player) {
            EXPECT_EQ(searcher.TargetAIComponent.get(), nullptr) << c.what;
            EXPECT_FLOAT_EQ(searcher.targetEyeHeight, 0.25f * squad.p.motor->capsuleHeight()) << c.what;
        }
        if (c.want == Want::Far) {
            EXPECT_EQ(searcher.TargetAIComponent.get(), &far) << c.what;
            EXPECT_FLOAT_EQ(searcher.targetEyeHeight, far.eyeHeight) << c.what;
            // The remembered position is at the target's eyes and not at its feet: for Far at a
            // distance of 8 it is (0, 1.6, 8).
            EXPECT_EQ(searcher.lastVisibleTargetPosition, Vec3(0, 1.6f, c.farAt)) << c.what;
        }
    }
}

// First and Second are both exactly 4 away, so only their place in the roster separates them. Gone
// would be the nearest at 1 if its entry still counted.
TEST(NpcRoster, OfEquallyNearSoldiersTheEarlierWinsAndTheGoneAreSkipped) {
    Squad squad;
    ProbeSoldier& searcher = squad.soldier("Searcher", 1, {0, 0, 0});
    ProbeSoldier& gone = squad.soldier("Gone", 2, {1, 0, 0});
    ProbeSoldier& first = squad.soldier("First", 2, {0, 0, 4});
    squad.soldier("Second", 2, {4, 0, 0});
    // The test destroys the object without taking it off the roster, so the search itself has to
    // cope with an entry whose soldier no longer exists.
    squad.p.runtime.destroy(gone.gameObject());
    squad.p.frame();
    squad.roster->FindClosestTarget(searcher.gameObject(), searcher, {0, 0, 0}, 30, 1);
    EXPECT_EQ(searcher.TargetAIComponent.get(), &first);
}

TEST(NpcRoster, AMoveOrderSendsFollowingFriendliesButNotTheLeadAndOneSpeaks) {
    Squad squad;
    ProbeSoldier& following = squad.soldier("Following", 1, {0, 0, 0});
    ProbeSoldier& ordered = squad.soldier("Ordered", 1, {1, 0, 0});
    ProbeSoldier& lead = squad.soldier("Lead", 1, {2, 0, 0});
    ProbeSoldier& idle = squad.soldier("Idle", 1, {3, 0, 0});
    ProbeSoldier& enemy = squad.soldier("Enemy", 2, {4, 0, 0});
    // Each soldier stands for one condition. Following and Ordered qualify, one by following and
    // one by already being under orders. Lead follows too but also leads, Idle does neither, and
    // Enemy follows but belongs to faction 2.
    following.followPlayer = true;
    ordered.orderedMove = true;
    lead.followPlayer = lead.leadPlayer = true;
    enemy.followPlayer = true;
    squad.roster->MoveOrder({5, 0, 5});
    for (ProbeSoldier* s : {&following, &ordered}) {
        EXPECT_TRUE(s->orderedMove) << s->gameObject().name();
        EXPECT_TRUE(s->cancelRotate) << s->gameObject().name();
        EXPECT_FALSE(s->followPlayer) << s->gameObject().name();
        // The ordered place becomes the soldier's new start position, and following ends, so the
        // two modes are not active together.
        EXPECT_EQ(s->startPosition, Vec3(5, 0, 5)) << s->gameObject().name();
    }
    for (ProbeSoldier* s : {&lead, &idle, &enemy}) EXPECT_FALSE(s->orderedMove) << s->gameObject().name();
    // The sum is checked because either of the two may be the one that speaks.
    EXPECT_EQ(following.moveLines + ordered.moveLines, 1);
}

// The death report is a plain function with no object to write to, so its counts are kept here.
int deaths = 0;
int friendlyDeaths = 0;
// Reads the friendly flag at the moment of the report, so a test has to set it before the fatal
// hit.
void countDeath(DamageReceiver& dead) {
    ++deaths;
    if (dead.friendly) ++friendlyDeaths;
}

// Counts start from zero, and the report is removed in the destructor, which also runs when a
// failed ASSERT leaves the test early. Declared ahead of the Squad, it is destroyed after it, so
// the report stays in place while the world is taken down.
struct CountedDeaths {
    CountedDeaths() {
        deaths = friendlyDeaths = 0;
        DamageReceiver::setDeathReport(&countDeath);
    }
    ~CountedDeaths() { DamageReceiver::setDeathReport(nullptr); }
};

TEST(DamageReceiver, ADeathIsReportedOnceAndTakesTheSoldierOutOfPlay) {
    CountedDeaths counted;
    Squad squad;
    // Made by a spawn point, walking on the mesh-less world is not needed: the agent stops.
    GameObject& pointObject = squad.p.runtime.createObject("Spawn");
    // The point spawns as soon as it is activated, so it is kept inactive until it has its prefab
    // and count.
    pointObject.setActive(false);
    auto& point = pointObject.addComponent<engine::kit::NpcSpawnPoint>();
    ProbeSoldier& prefab = squad.soldier("Rifleman", 2, {0, 0, 0});
    prefab.gameObject().setActive(false);
    // The prefab leaves the roster so that the later count covers the two spawned soldiers only:
    // two are added, one dies, one remains.
    squad.roster->remove(prefab);
    point.npcPrefab.reset(&prefab.gameObject());
    point.count = 2;
    pointObject.setActive(true);
    ASSERT_EQ(point.NPCs.size(), 2u);
    auto* soldier = static_cast<ProbeSoldier*>(point.NPCs[0].get());
    auto* other = static_cast<ProbeSoldier*>(point.NPCs[1].get());
    squad.roster->add(*soldier);
    squad.roster->add(*other);
    squad.p.frame();
    ASSERT_TRUE(soldier->routineAlive);
    soldier->routineAlive = false;

    // A grenade and a shot in the same frame, then more shots at the body.
    DamageReceiver& receiver = *soldier->getComponent<DamageReceiver>();
    // The first hit takes 100 down to 20. The second would reach -60, but hit points stop at 0 and
    // the death is reported. The third meets a receiver that is already dead and must not report
    // again.
    receiver.ApplyDamage(80, {0, 0, 1}, {0, 0, -5}, nullptr, false, true);
    receiver.ApplyDamage(80, {0, 0, 1}, {0, 0, -5}, squad.p.body, true, false);
    receiver.ApplyDamage(80, {0, 0, 1}, {0, 0, -5}, squad.p.body, true, false);
    EXPECT_TRUE(receiver.isDead());
    EXPECT_EQ(receiver.hitPoints, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(friendlyDeaths, 0);
    // No frame has run since the hits: the roster and the spawn point both drop the dead soldier
    // within the damage call itself.
    EXPECT_EQ(squad.roster->Npcs.size(), 1u);
    EXPECT_EQ(squad.roster->Npcs[0].get(), other);
    ASSERT_EQ(point.NPCs.size(), 1u);
    EXPECT_EQ(point.NPCs[0].get(), other);
    // Only the soldier component is switched off. Its object remains, and its receiver still takes
    // hits, as the third one showed.
    EXPECT_FALSE(soldier->enabled());
    squad.p.frames(3);
    EXPECT_FALSE(soldier->routineAlive) << "its routines stopped";
    EXPECT_TRUE(other->routineAlive);

    DamageReceiver& friendly = *squad.soldier("Friend", 1, {3, 0, 0}).getComponent<DamageReceiver>();
    // The receiver's flag is set separately from the soldier's faction number, and the report
    // looks at the flag.
    friendly.friendly = true;
    friendly.ApplyDamage(1000, {0, 0, 1}, {0, 0, 0}, nullptr, false, false);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(friendlyDeaths, 1);
}

TEST(DamageReceiver, AHurtSoldierBelow65PercentTurnsOnItsAttackerOnce) {
    // An attackerFaction of 0 marks the rows where the player is the attacker. The shooter is then
    // only a bystander of faction 2.
    struct Case {
        const char* what;
        float hitPoints;
        bool byPlayer, explosion, ignoreFriendlyFire, hunt;
        int attackerFaction;
        bool turns;
    };
    // The limit is checked against the health before the hit. At 65 the 5 damage leaves 60, which
    // is below 65 %, yet the soldier does not turn; at 60 it does. The other rows start at 60 as
    // well, so health alone would let them turn and the remaining condition decides.
    const Case cases[] = {
        {"the player, below 65 %", 60, true, false, false, false, 0, true},
        {"the player, at 65 %", 65, true, false, false, false, 0, false},
        {"the player, ignored", 60, true, false, true, false, 0, false},
        {"an explosion", 60, true, true, false, false, 0, false},
        {"in hunt mode", 60, true, false, false, true, 0, false},
        {"a soldier of another faction", 60, false, false, false, false, 2, true},
        {"a soldier of its own faction", 60, false, false, false, false, 1, false},
    };
    for (const Case& c : cases) {
        Squad squad;
        ProbeSoldier& s = squad.soldier("Hurt", 1, {0, 0, 0});
        ProbeSoldier& shooter = squad.soldier("Shooter", c.attackerFaction == 0 ? 2 : c.attackerFaction, {5, 0, 0});
        DamageReceiver& receiver = *s.getComponent<DamageReceiver>();
        // The soldier was activated with full health, so lowering the field now wounds it without
        // lowering the maximum the percentage is taken from.
        receiver.hitPoints = c.hitPoints;  // of 100 it started with
        s.ignoreFriendlyFire = c.ignoreFriendlyFire;
        s.huntPlayer = c.hunt;
        squad.p.seconds(1);
        GameObject* attacker = c.byPlayer ? squad.p.body : &shooter.gameObject();
        receiver.ApplyDamage(5, {0, 0, 1}, {5, 0, 0}, attacker, c.byPlayer, c.explosion);
        // The time of the attack is recorded even in the rows where the soldier ignores its
        // attacker.
        EXPECT_DOUBLE_EQ(s.attackedTime, squad.p.runtime.time().timeExact()) << c.what << ": every hit is felt";
        EXPECT_EQ(s.damaged, c.turns) << c.what;
        EXPECT_EQ(s.target.get(), c.turns ? attacker : nullptr) << c.what;
        EXPECT_EQ(s.playerAttacked, c.turns && c.byPlayer) << c.what;
        EXPECT_EQ(s.TargetAIComponent.get(), c.turns && !c.byPlayer ? &shooter : nullptr) << c.what;
        if (c.turns && c.byPlayer) {
            EXPECT_FLOAT_EQ(s.targetEyeHeight, 0.25f * squad.p.motor->capsuleHeight()) << c.what;
        }
        if (!c.turns) continue;
        // It turns once: a later hit leaves the target it has.
        s.target.reset();
        // Health is now lower still, so the 65 % condition holds again. The target stays empty
        // only because the soldier has already turned once.
        receiver.ApplyDamage(5, {0, 0, 1}, {5, 0, 0}, attacker, c.byPlayer, c.explosion);
        EXPECT_EQ(s.target.get(), nullptr) << c.what;
    }
}

TEST(NpcGun, FiresOncePerIntervalEmptiesItsMagazineAndReloads) {
    Squad squad;
    // A yaw of 180 degrees makes the soldier at z = 10 face the player at the origin.
    ProbeSoldier& s = squad.soldier("Rifleman", 2, {0, 0, 10}, 180);
    NpcGun& gun = *s.getComponent<NpcGun>();
    gun.fireInterval = 0.5f;
    gun.bulletsPerClip = gun.bulletsLeft = 3;
    gun.reloadTime = 2;
    gun.damage = 10;
    s.target.reset(squad.p.body);
    // 0.45 is the aim height for a standing player, a quarter of 1.8. The gun needs a place to aim
    // at as well as a target, and no search fills it in here.
    s.lastVisibleTargetPosition = squad.p.body->transform().position() + Vec3(0, 0.45f, 0);
    squad.p.seconds(1);

    int shots = 0;
    // Nothing calls for a reload: firing with an empty magazine has to start it. The loop ends
    // just short of the shot due at 4 s.
    for (int frame = 0; frame < 60 * 4; ++frame) {  // 4 s of calling every frame
        if (gun.Fire()) ++shots;
        squad.p.frame();
        if (frame == 0) {
            EXPECT_FALSE(gun.Fire()) << "a second call in the same frame fires nothing";
        }
    }
    // 0, 0.5, 1 s: the magazine is empty; reloaded 2 s later, at 3 s; then 3.5 s.
    EXPECT_EQ(shots, 5);
    // Five hits of 10 out of 100.
    EXPECT_FLOAT_EQ(squad.p.vitals->hitPoints, 50);
}

TEST(NpcGun, TheShotGoesThroughItsOwnBodyAndStopsAtWhatIsInTheWay) {
    Squad squad;
    ProbeSoldier& s = squad.soldier("Rifleman", 2, {0, 0, 10}, 180);
    ProbeSoldier& other = squad.soldier("Other", 1, {4, 0, 10});
    NpcGun& gun = *s.getComponent<NpcGun>();
    // With no interval the gun is ready again at the next frame, so each shot below depends only
    // on its aim.
    gun.fireInterval = 0;
    gun.bulletsLeft = 100;
    squad.p.seconds(1);

    // At the player: it hurts the player's vitals.
    s.target.reset(squad.p.body);
    s.lastVisibleTargetPosition = Vec3(0, 0.45f, 0);
    ASSERT_TRUE(gun.Fire());
    EXPECT_LT(squad.p.vitals->hitPoints, 100);
    // The player's capsule is centred on z = 0, so its near side lies about one radius towards the
    // soldier. A shot caught by the soldier's own capsule would have ended close to z = 10.
    EXPECT_NEAR(gun.lastShotTo().z, 0.35f, 0.05f) << "struck the front of the player's capsule";

    // At the other soldier: its receiver takes the damage from this soldier.
    DamageReceiver& hurt = *other.getComponent<DamageReceiver>();
    s.target.reset(&other.gameObject());
    // The soldier still faces -z while this target is to its side on +x, so the shot follows the
    // remembered position and not the way the body is turned.
    s.lastVisibleTargetPosition = Vec3(4, 1.2f, 10);
    squad.p.frame();
    ASSERT_TRUE(gun.Fire());
    EXPECT_LT(hurt.hitPoints, 100);

    // A wall in front of the player takes the shot; a wall on a layer outside the mask does not.
    const float before = squad.p.vitals->hitPoints;
    // The box is 0.3 deep around z = 5, so its face towards the soldier is at 5.15. The line from
    // the eyes at 1.6 to 0.45 crosses it about 1 m up, well inside its height of 2.
    GameObject& wall = squad.p.box("Wall", {0, 1, 5}, {3, 2, 0.3f});
    s.target.reset(squad.p.body);
    s.lastVisibleTargetPosition = Vec3(0, 0.45f, 0);
    squad.p.frames(3);  // the wall takes its size at the next physics step
    ASSERT_TRUE(gun.Fire());
    EXPECT_FLOAT_EQ(squad.p.vitals->hitPoints, before);
    EXPECT_NEAR(gun.lastShotTo().z, 5.15f, 0.05f);
    // The wall stays where it is, so its layer alone makes the difference to the next shot.
    wall.setLayer(9);
    squad.p.frame();
    ASSERT_TRUE(gun.Fire());
    EXPECT_LT(squad.p.vitals->hitPoints, before);
}

TEST(NpcGun, InaccuracyScattersShotsWithinItsCone) {
    Squad squad;
    ProbeSoldier& s = squad.soldier("Rifleman", 2, {0, 0, 0});
    NpcGun& gun = *s.getComponent<NpcGun>();
    gun.fireInterval = 0;
    // Enough for all 200 shots, so that no reload makes Fire() return false.
    gun.bulletsLeft = 1000;
    gun.inaccuracy = 3;
    gun.range = 20;
    squad.p.body->transform().setPosition({50, 0, 50});  // out of the way
    squad.p.seconds(1);
    // The aim runs straight along +z. Even 3 degrees downwards it falls only about 1.05 m over 20
    // m, so from 1.6 m up the shots stay clear of the floor.
    s.lastVisibleTargetPosition = s.eyePoint() + Vec3(0, 0, 20);
    float widest = 0;
    for (int i = 0; i < 200; ++i) {
        squad.p.frame();
        ASSERT_TRUE(gun.Fire());
        const Vec3 d = glm::normalize(gun.lastShotTo() - gun.lastShotFrom());
        // The aim is +z, so the z part of the unit direction is the cosine of the error. Rounding
        // can push it slightly above 1, where acos gives NaN, hence the min.
        widest = std::max(widest, glm::degrees(std::acos(std::min(1.0f, d.z))));
    }
    EXPECT_LE(widest, 3.01f);
    // The upper limit alone would also hold for a gun that never scatters. This one asks that the
    // shots spread over more than half the cone.
    EXPECT_GT(widest, 1.5f);
}

TEST(NpcSpawnPoint, SoldiersComeOnceWithThePointsSettingsAndTakeUpTheirMode) {
    Squad squad;
    ProbeSoldier& prefab = squad.soldier("Rifleman", 2, {0, 0, 0});
    prefab.gameObject().setActive(false);
    GameObject& routeObject = squad.p.runtime.createObject("Route");
    auto& route = routeObject.addComponent<engine::kit::PatrolRoute>();
    GameObject& wp1 = squad.p.runtime.createObject("WP1");
    GameObject& wp2 = squad.p.runtime.createObject("WP2");
    route.wayPoints = {engine::ObjectRef(&wp1), engine::ObjectRef(&wp2)};
    // Indices count from 0, and an object that is not on the route gives -1.
    EXPECT_EQ(route.indexOf(&wp2), 1);
    EXPECT_EQ(route.indexOf(&routeObject), -1);

    GameObject& wave = squad.p.runtime.createObject("Wave");
    // The point's own object is active, but the inactive parent holds it back. Showing the wave is
    // what triggers the spawn, once all settings below are in place.
    wave.setActive(false);
    GameObject& pointObject = squad.p.runtime.createObject("Spawn", &wave.transform());
    pointObject.transform().setPosition({0, 0, 20});
    auto& point = pointObject.addComponent<engine::kit::NpcSpawnPoint>();
    point.npcPrefab.reset(&prefab.gameObject());
    point.count = 3;
    point.huntPlayer = true;
    point.patrolRoute.reset(&route);
    point.firstWaypoint = 2;
    wave.setActive(true);
    ASSERT_EQ(point.NPCs.size(), 3u);
    // No frame has run since the wave was shown, so the soldiers got these settings during
    // activation and still stand at the point's z of 20.
    for (const auto& entry : point.NPCs) {
        auto* s = static_cast<ProbeSoldier*>(entry.get());
        EXPECT_TRUE(s->spawned);
        EXPECT_TRUE(s->huntPlayer);
        EXPECT_EQ(s->patrolRoute.get(), &route);
        EXPECT_EQ(s->firstWaypoint, 2);
        EXPECT_FALSE(s->walkOnPatrol) << "spawned soldiers run to their first waypoint";
        EXPECT_EQ(s->spawnPoint.get(), &point);
        EXPECT_EQ(s->spawns, 1);
        // The copies are active although the prefab they come from is not.
        EXPECT_TRUE(s->gameObject().activeInHierarchy());
        EXPECT_NEAR(s->transform().position().z, 20, 1e-4f);
    }
    EXPECT_FALSE(prefab.gameObject().activeSelf()) << "the prefab stays as it was";
    // The point is activated a second time here, so it has to remember that it has already
    // spawned.
    wave.setActive(false);
    wave.setActive(true);
    EXPECT_EQ(point.NPCs.size(), 3u) << "a wave shown again brings nobody new";
}

}  // namespace
