/*
 * Fires the shot resolver at boxes in a small physics world and checks what a hit does: damage,
 * push and impact marks, and how crates, barrels, grenades and rockets end. Each case builds its
 * own Range, which wakes the rig's player, so nothing carries over to the next case. The tests
 * call the resolver directly and step frames by hand where an effect comes on a later frame;
 * spawned effects are recognised by the "(Clone)" name of their copies.
 */
#include <gtest/gtest.h>

#include "engine/Registration.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/WeaponRig.h"
#include "weapons/crate.h"
#include "weapons/explosive.h"
#include "weapons/grenade.h"
#include "weapons/raycastfire.h"
#include "weapons/rocket.h"

using weapons_test::WeaponRig;

namespace {

// Counts the "Damage" it hears.
class DamageCounter : public engine::Behaviour {
public:
    void Damage(float d) {
        ++hits;
        total += d;
    }
    int hits = 0;
    float total = 0;
};

}  // namespace

// Binds the method to the name "Damage", so that a hit can reach the counter without knowing its
// type.
STEADY_REGISTER(DamageCounter) { r.method("Damage", &DamageCounter::Damage); }

namespace {

// A rig whose ray origin looks along +Z from 1.6 m up.
struct Range {
    Range() { rig.body->setActive(true); }
    engine::GameObject& target(float z, const std::string& tag = {}) {
        // The position is the box's centre and it is 0.2 deep, so the face the ray meets lies at z
        // - 0.1.
        engine::GameObject& t = rig.box("Target", {0, 1.6f, z}, {2, 2, 0.2f}, tag);
        return t;
    }
    WeaponRig rig;
    // Must stay below `rig`: members are initialised in declaration order, and this one reads the
    // resolver the rig has built.
    raycastfire& fire = *rig.resolver;
};

}  // namespace

TEST(ShotResolver, EveryRayPushesDamagesAndMarksOnItsOwn) {
    Range r;
    engine::GameObject& t = r.target(10);
    auto& counter = t.addComponent<DamageCounter>();
    auto& body = t.addComponent<engine::Rigidbody>();
    // Without gravity the body has only the shots to move it.
    body.useGravity = false;
    r.fire.impactnormal = r.rig.prefab("Mark", 0);
    r.fire.projectilecount = 8;
    r.fire.inaccuracy = 0.05f;
    r.fire.damage = 12;
    r.fire.fire();
    EXPECT_EQ(counter.hits, 8);
    // Eight rays of 12 each make 96, so damage is neither shared out among the rays nor merged
    // into one hit.
    EXPECT_FLOAT_EQ(counter.total, 96);
    r.rig.frames(2);
    EXPECT_GT(body.velocity().z, 0) << "pushed away from the shooter";
    EXPECT_EQ(t.transform().childCount(), 8) << "an untagged surface keeps its marks";
}

TEST(ShotResolver, ImpactEffectByTag) {
    struct Case {
        const char* tag;
        const char* effect;  // "" for none
        bool attached;
    };
    const Case cases[] = {{"Untagged", "normal", true}, {"concrete", "concrete", true}, {"wood", "wood", true},
                          {"metal", "metal", true},     {"glass", "glass", true},       {"water", "water", true},
                          {"nodecal", "nodecal", true}, {"flesh", "blood", false},      {"Player", "", false}};
    for (const Case& c : cases) {
        Range r;
        auto& f = r.fire;
        // The first entry spells out std::pair so that the list's type can be deduced; the bare
        // braces after it convert to that type.
        for (auto [slot, name] : {std::pair{&f.impactnormal, "normal"}, {&f.impactconcrete, "concrete"},
                                  {&f.impactwood, "wood"}, {&f.impactmetal, "metal"}, {&f.impactglass, "glass"},
                                  {&f.impactwater, "water"}, {&f.impactnodecal, "nodecal"},
                                  {&f.impactblood, "blood"}, {&f.impactmelee, "melee"}})
            *slot = r.rig.prefab(name, 0);
        engine::GameObject& t = r.target(5, c.tag);
        f.firebullet();
        const std::string expected = c.effect;
        int found = 0;
        for (const char* name : {"normal", "concrete", "wood", "metal", "glass", "water", "nodecal", "blood"}) {
            auto loose = r.rig.copies(name);
            // An attached effect becomes a child of the target, while `copies` looks at scene
            // roots only, so the two checks tell attached from loose.
            const bool onDamageCounter = t.transform().childCount() > 0 && t.transform().child(0)->gameObject().name() ==
                                                                          std::string(name) + "(Clone)";
            if (name == expected) {
                EXPECT_EQ(onDamageCounter, c.attached) << c.tag;
                EXPECT_EQ(loose.size(), c.attached ? 0u : 1u) << c.tag;
            }
            // Counts over all the names, so a second effect beside the expected one fails the case
            // too.
            found += static_cast<int>(loose.size()) + (onDamageCounter ? 1 : 0);
        }
        EXPECT_EQ(found, expected.empty() ? 0 : 1) << c.tag;
    }
}

TEST(ShotResolver, MeleeRayReachesThreeUnitsWithItsOwnDamage) {
    for (float distance : {2.8f, 3.3f}) {
        Range r;
        r.fire.damage = 5;
        r.fire.range = 100;
        // Adding 0.1 for half the box's depth puts its near face at exactly `distance`: a centre
        // at 2.9 gives a face at 2.8.
        auto& counter = r.target(distance + 0.1f).addComponent<DamageCounter>();
        r.fire.fireMelee();
        EXPECT_EQ(counter.hits, distance < 3 ? 1 : 0) << distance;
        if (distance < 3) {
            // The 50 is the melee ray's own figure; `damage` and `range` were set to 5 and 100 to
            // show that neither is used.
            EXPECT_FLOAT_EQ(counter.total, 50);
        }
    }
}

// A prop hit for exactly what it has left stays for the rest of that frame and breaks at the
// next check; a hit on a child collider reaches it through its parent.
TEST(Props, BreakAtTheNextFramesCheck) {
    for (bool barrel : {false, true}) {
        Range r;
        engine::GameObject& prop = r.rig.runtime.createObject("Prop");
        prop.transform().setPosition({0, 1.6f, 6});
        // Both branches yield a crate&, as explosive derives from crate, so the same checks serve
        // for both props.
        crate& c = barrel ? prop.addComponent<explosive>() : prop.addComponent<crate>();
        c.hitpoints = 50;
        c.spawnobject = r.rig.prefab("Debris", 0);
        if (barrel) static_cast<explosive&>(c).explosion = r.rig.prefab("Blast", 0);
        engine::GameObject& panel = r.rig.runtime.createObject("Panel", &prop.transform());
        panel.addComponent<engine::BoxCollider>().size = {1, 1, 1};
        // One frame passes before the shot, so the prop has been through an update with its
        // hitpoints and prefabs set.
        r.rig.frames(1);
        r.fire.damage = 50;
        r.fire.firebullet();
        EXPECT_FLOAT_EQ(c.hitpoints, 0);
        EXPECT_TRUE(r.rig.copies("Debris").empty());
        r.rig.frames(1);
        EXPECT_EQ(r.rig.copies("Debris").size(), 1u);
        EXPECT_EQ(r.rig.copies("Blast").size(), barrel ? 1u : 0u);
        EXPECT_EQ(r.rig.runtime.find("Prop"), nullptr);
    }
}

TEST(Grenade, GoesOffAfterItsFuseOrSoonerWhenShot) {
    for (bool shot : {false, true}) {
        Range r;
        engine::GameObject& g = r.rig.runtime.createObject("Grenade");
        g.transform().setPosition({0, 1.6f, 4});
        g.addComponent<engine::BoxCollider>().size = {0.3f, 0.3f, 0.3f};
        auto& fuse = g.addComponent<grenade>();
        fuse.explosion = r.rig.prefab("Blast", 0);
        r.rig.frames(1);
        if (shot) {
            r.fire.damage = 50;
            r.fire.firebullet();
            r.rig.frames(1);
            EXPECT_EQ(r.rig.copies("Blast").size(), 1u) << "at the next check";
            continue;
        }
        // The two waits bracket the fuse: nothing after about 1.9 s, a blast by about 2.1 s.
        r.rig.seconds(1.9f);
        EXPECT_TRUE(r.rig.copies("Blast").empty());
        r.rig.seconds(0.2f);
        ASSERT_EQ(r.rig.copies("Blast").size(), 1u);
        EXPECT_NEAR(r.rig.copies("Blast")[0]->transform().position().y, 2.6f, 0.1f) << "a unit above it";
    }
}

TEST(Rocket, ExplodesOnContactOrVanishesAtExpiry) {
    for (bool wall : {true, false}) {
        Range r;
        if (wall) r.target(8);
        engine::GameObject& shot = r.rig.runtime.createObject("Rocket");
        // Stays inactive until the body, collider, speed and explosion are set, so the rocket does
        // not start half configured.
        shot.setActive(false);
        shot.transform().setPosition({0, 1.6f, 1});
        auto& body = shot.addComponent<engine::Rigidbody>();
        body.useGravity = false;
        shot.addComponent<engine::BoxCollider>().size = {0.1f, 0.1f, 0.4f};
        auto& missile = shot.addComponent<rocket>();
        missile.explosion = r.rig.prefab("Blast", 0);
        missile.speed = 20;
        shot.setActive(true);
        r.rig.seconds(5.1f);
        EXPECT_EQ(r.rig.runtime.find("Rocket"), nullptr);
        const auto blasts = r.rig.copies("Blast");
        ASSERT_EQ(blasts.size(), wall ? 1u : 0u);
        if (wall) {
            // The wall's near face is at 7.9 and the rocket reaches 0.2 ahead of its centre, so
            // contact comes at 7.7; at 20 units per second one step covers 0.33, which the
            // tolerance allows for.
            EXPECT_NEAR(blasts[0]->transform().position().z, 7.7f, 0.5f) << "where it struck";
        }
    }
}
