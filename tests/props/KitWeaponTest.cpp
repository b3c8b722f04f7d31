#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/audio/AudioMixer.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "props/CorridorLamp.h"
#include "props/DeskLamp.h"
#include "props/MetalBarrel.h"
#include "props/destruction.h"

using engine::kit::KitWeapon;
using engine::kit::WeaponRack;

namespace {

constexpr float kStep = 1.0f / 60;

// A weapon at the origin aiming along +Z at a wall 10 m away, in a world of its own.
struct Range {
    Range() {
        engine::PhysicsWorld::of(runtime);
        engine::GameObject& gun = runtime.createObject("Gun");
        gun.setActive(false);
        weapon = &gun.addComponent<KitWeapon>();
        weapon->spread = 0;
        // The template stays inactive, so impacts() sees only the copies the weapon makes of it.
        engine::GameObject& mark = runtime.createObject("Mark");
        mark.setActive(false);
        weapon->impact.reset(&mark);
        gun.setActive(true);
        // The wall is 0.2 m thick and centred on z = 10, so its near face is at z = 9.9. It stays
        // inactive until a test turns it on.
        wall = &box("Wall", {0, 0, 10}, {40, 40, 0.2f}, 0);
        runtime.frame(kStep);
    }
    // Returns the box inactive so the caller can add components first. It can't be hit until the
    // caller activates it.
    engine::GameObject& box(const std::string& name, engine::Vec3 at, engine::Vec3 size, int layer) {
        engine::GameObject& o = runtime.createObject(name);
        o.setActive(false);
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>().size = size;
        return o;
    }
    // Collects active copies at the root of the scene; a copy parented to the object it hit would
    // not be found here.
    std::vector<engine::GameObject*> impacts() {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* root : runtime.scenes().activeScene().rootObjects())
            if (root->name() == "Mark(Clone)" && root->activeSelf()) out.push_back(root);
        return out;
    }
    void seconds(float s) { runtime.advanceSeconds(s, kStep); }

    // Owns the objects that the pointers below refer to, so those are valid only as long as the
    // Range is.
    engine::Runtime runtime;
    KitWeapon* weapon;
    engine::GameObject* wall;
};

TEST(KitWeapon, FiresAtItsIntervalFromTheMagazineAndReloadsFromTheSpareRounds) {
    Range r;
    KitWeapon& w = *r.weapon;
    w.bulletsLeft = 2;
    w.bulletsToReload = 5;
    w.ammo = 3;
    w.fireInterval = 0.2f;
    w.reloadDuration = 1;

    // Minus infinity puts the last shot infinitely long ago, so the first pull of the trigger is
    // never held back by the interval.
    EXPECT_EQ(w.shotStartTime(), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(w.fire());
    EXPECT_FLOAT_EQ(static_cast<float>(w.shotStartTime()), r.runtime.time().time());
    EXPECT_FALSE(w.fire()) << "within the fire interval";
    r.seconds(0.25f);
    EXPECT_TRUE(w.fire());
    EXPECT_EQ(w.bulletsLeft, 0);
    EXPECT_TRUE(w.isReloading()) << "an emptied magazine reloads by itself";
    r.seconds(0.5f);
    EXPECT_FALSE(w.fire());
    EXPECT_EQ(w.bulletsLeft, 0);
    // Together with the 0.5 s above this makes 1.1 s, just past the 1 s reload.
    r.seconds(0.6f);
    EXPECT_FALSE(w.isReloading());
    // The reload asks for 5 rounds but only 3 are spare, so 3 move into the magazine and none
    // remain.
    EXPECT_EQ(w.bulletsLeft, 3);
    EXPECT_EQ(w.ammo, 0);
    while (w.bulletsLeft > 0) {
        EXPECT_TRUE(w.fire());
        r.seconds(0.25f);
    }
    // With magazine and spares both empty, a pull of the trigger neither fires nor starts a
    // reload.
    EXPECT_TRUE(w.outOfRounds());
    EXPECT_FALSE(w.fire());
    EXPECT_FALSE(w.isReloading());
}

TEST(KitWeapon, ShotsEmptyClicksAndReloadsAreHeard) {
    auto clip = [] {
        auto c = std::make_shared<engine::AudioClip>();
        c->samples.assign(2205, 8000);
        return engine::AssetRef<engine::AudioClip>(c);
    };
    struct Case { const char* sound; int magazine, spare; bool fires; };
    // The reload case starts with one round: firing it empties the magazine, and the reload that
    // follows makes the sound. The fire case keeps two rounds back so that no reload starts, and
    // the empty case has nothing to shoot.
    for (auto c : {Case{"fire", 3, 0, true}, Case{"empty", 0, 0, false}, Case{"reload", 1, 5, true}}) {
        Range range;
        engine::AudioMixer& mixer = engine::AudioMixer::of(range.runtime);
        auto& source = range.weapon->gameObject().addComponent<engine::AudioSource>();
        source.playOnAwake = false;
        const std::string sound = c.sound;
        (sound == "fire" ? range.weapon->fireSound : sound == "empty" ? range.weapon->emptySound : range.weapon->reloadSound) = clip();
        range.weapon->bulletsLeft = c.magazine;
        range.weapon->ammo = c.spare;
        EXPECT_EQ(range.weapon->fire(), c.fires) << c.sound;
        EXPECT_TRUE(source.isPlaying()) << c.sound << " is heard";
        if (sound == "fire") {
            EXPECT_GE(source.pitch, 0.9f);
            EXPECT_LE(source.pitch, 1.0f);
        }
        // The second pull comes at once after the first, and one playing voice shows that it added
        // no click of its own.
        if (sound == "empty") {
            range.weapon->fire();
            range.runtime.frame(kStep);
            EXPECT_EQ(mixer.playingVoices(), 1) << "holding the trigger clicks at a finger's pace";
        }
    }
}

TEST(KitWeapon, AWeaponPutAwayDropsItsReload) {
    Range r;
    KitWeapon& w = *r.weapon;
    // One round is enough to start the reload: the shot empties the magazine and the weapon
    // reloads by itself.
    w.bulletsLeft = 1;
    w.ammo = 20;
    ASSERT_TRUE(w.fire());
    ASSERT_TRUE(w.isReloading());
    w.gameObject().setActive(false);
    r.seconds(3);
    // The reload is dropped rather than finished or resumed: the magazine is still empty and the
    // 20 spare rounds are untouched.
    w.gameObject().setActive(true);
    EXPECT_FALSE(w.isReloading());
    EXPECT_EQ(w.bulletsLeft, 0);
    EXPECT_EQ(w.ammo, 20);
}

TEST(KitWeapon, ShotsScatterInsideTheSpreadAndMarkWhatTheyHitOffTheTargetLayer) {
    Range r;
    r.wall->setActive(true);
    r.seconds(0.1f);
    KitWeapon& w = *r.weapon;
    w.spread = 2;
    w.bulletsLeft = 40;
    // No interval, so the loop can fire once per frame; 40 rounds cover the 40 shots without a
    // reload.
    w.fireInterval = 0;
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(w.fire());
        r.runtime.frame(kStep);
    }
    const auto marks = r.impacts();
    ASSERT_EQ(marks.size(), 40u);
    for (engine::GameObject* mark : marks) {
        const engine::Vec3 p = mark->transform().position();
        EXPECT_NEAR(p.z, 9.9f, 1e-3);
        widest = std::max(widest, std::hypot(p.x, p.y));
        EXPECT_NEAR(glm::dot(mark->transform().forward(), engine::Vec3(0, 0, -1)), 1, 1e-3) << "faces out of the wall";
    }
    // The spread is the largest angle away from the aim line. At 2 degrees and 9.9 m the radius is
    // 9.9 * tan(2°), about 0.346 m.
    EXPECT_LE(widest, 9.9f * std::tan(glm::radians(2.0f)) + 1e-3f);
    EXPECT_GT(widest, 0.05f) << "the shots do scatter";
}

TEST(KitWeapon, TheFirstReceiverPresentTakesTheHitOnTheTargetLayerOnly) {
    enum Part { Prop, Barrel, Hanging, Standing };
    // Components are added in the order listed, and in the cases with two receivers on the target
    // layer the expected one comes last. That shows the choice follows a fixed precedence of Prop,
    // Barrel, Hanging, Standing and not the order of adding.
    struct Case {
        std::vector<Part> carries;
        int layer;
        Part expected;  // meaningful on the target layer
    };
    const Case cases[] = {
        {{Barrel, Prop}, 13, Prop},
        {{Hanging, Barrel}, 13, Barrel},
        {{Standing, Hanging}, 13, Hanging},
        {{Standing}, 13, Standing},
        {{Prop, Hanging}, 0, Prop},
    };
    for (const Case& c : cases) {
        Range r;
        engine::GameObject& target = r.box("Target", {0, 0, 5}, {1, 1, 1}, c.layer);
        destruction* prop = nullptr;
        MetalBarrel* barrel = nullptr;
        CorridorLamp* hanging = nullptr;
        DeskLamp* standing = nullptr;
        for (Part p : c.carries) {
            if (p == Prop) prop = &target.addComponent<destruction>();
            if (p == Barrel) barrel = &target.addComponent<MetalBarrel>();
            if (p == Hanging) hanging = &target.addComponent<CorridorLamp>();
            if (p == Standing) standing = &target.addComponent<DeskLamp>();
        }
        // The barrel's break is read from this hidden fragment, which becomes active when the
        // barrel bursts.
        engine::GameObject& fragment = r.runtime.createObject("Fragment", &target.transform());
        fragment.setActive(false);
        if (barrel) {
            // Keeps the burst barrel, and the fragment beneath it, around for the checks.
            barrel->DestroyAfterTime = false;
            barrel->Chunks.emplace_back(&fragment);
        }
        target.setActive(true);
        r.runtime.frame(kStep);
        ASSERT_TRUE(r.weapon->fire());
        r.runtime.frame(kStep);

        const bool onTarget = c.layer == KitWeapon::targetLayer;
        if (prop) {
            EXPECT_EQ(prop->isBroken(), onTarget && c.expected == Prop);
        }
        if (hanging) {
            EXPECT_EQ(hanging->isCrushed(), onTarget && c.expected == Hanging);
        }
        if (standing) {
            EXPECT_EQ(standing->isCrushed(), onTarget && c.expected == Standing);
        }
        if (barrel) {
            EXPECT_EQ(fragment.activeSelf(), onTarget && c.expected == Barrel);
        }
        // Off the target layer the target itself gets the mark, since the wall behind it is
        // inactive.
        EXPECT_EQ(r.impacts().size(), onTarget ? 0u : 1u) << "an impact only off the target layer";
    }
}

// A trigger on the target layer is a target's shot volume and takes the shot; any other trigger
// (a pickup's zone, say) lets it through to what stands behind.
TEST(KitWeapon, ShotsStopAtTriggersOnTheTargetLayerOnly) {
    for (const int layer : {KitWeapon::targetLayer, 0}) {
        SCOPED_TRACE(layer);
        Range r;
        engine::GameObject& zone = r.box("Zone", {0, 0, 5}, {1, 1, 1}, layer);
        zone.getComponent<engine::BoxCollider>()->isTrigger = true;
        auto& prop = zone.addComponent<destruction>();
        zone.setActive(true);
        r.wall->setActive(true);
        r.runtime.frame(kStep);
        ASSERT_TRUE(r.weapon->fire());
        r.runtime.frame(kStep);
        const bool onTarget = layer == KitWeapon::targetLayer;
        EXPECT_EQ(prop.isBroken(), onTarget);
        const auto impacts = r.impacts();
        ASSERT_EQ(impacts.size(), onTarget ? 0u : 1u);
        if (!onTarget) {
            EXPECT_NEAR(impacts.front()->transform().position().z, 9.9f, 0.01f) << "the mark is on the wall";
        }
    }
}

TEST(KitWeapon, AShotPushesABodyItHitsOffTheTargetLayer) {
    Range r;
    engine::GameObject& crate = r.box("Crate", {0, 0, 5}, {1, 1, 1}, 0);
    auto& body = crate.addComponent<engine::Rigidbody>();
    body.useGravity = false;
    crate.setActive(true);
    r.runtime.frame(kStep);
    r.weapon->hitForce = 3;
    ASSERT_TRUE(r.weapon->fire());
    r.runtime.frame(kStep);
    // A hitForce of 3 gives the resting body a speed of 3 along the shot, as an impulse does to a
    // mass of 1. With gravity off the shot is the only push.
    EXPECT_NEAR(body.velocity().z, 3, 0.05f);
}

// A rack of four slots with slot 2 left empty. The guns vector skips that slot, so guns[2] is the
// weapon in slot 3.
struct Rack {
    Rack() {
        holder = &runtime.createObject("Weapons");
        holder->setActive(false);
        rack = &holder->addComponent<WeaponRack>();
        rack->switchTime = 0.5f;
        for (int slot = 0; slot < 4; ++slot) {
            if (slot == 2) {
                rack->weaponOrder.emplace_back();
                continue;
            }
            engine::GameObject& gun = runtime.createObject("Gun " + std::to_string(slot), &holder->transform());
            guns.push_back(&gun.addComponent<KitWeapon>());
            rack->weaponOrder.emplace_back(&gun);
        }
        zoom = &runtime.createObject("Scope picture");
        camera = &runtime.createObject("Weapon camera");
        rack->zoomImage.reset(zoom);
        rack->weaponCamera.reset(camera);
        holder->setActive(true);
        runtime.frame(kStep);
    }
    void seconds(float s) { runtime.advanceSeconds(s, kStep); }
    engine::Runtime runtime;
    engine::GameObject* holder;
    engine::GameObject* zoom;
    engine::GameObject* camera;
    WeaponRack* rack;
    std::vector<KitWeapon*> guns;  // slots 0, 1 and 3
};

TEST(WeaponRack, SwitchingPutsTheWeaponAwayThenBringsTheNewOneOut) {
    Rack r;
    ASSERT_EQ(r.rack->currentWeapon(), r.guns[0]);
    EXPECT_FALSE(r.rack->selectWeapon(2)) << "an empty slot";
    EXPECT_FALSE(r.rack->selectWeapon(0)) << "the weapon in hand";
    ASSERT_TRUE(r.rack->selectWeapon(3));
    EXPECT_TRUE(r.rack->isSwitching());
    EXPECT_FALSE(r.rack->selectWeapon(1)) << "one switch at a time";
    EXPECT_FALSE(r.guns[0]->fire()) << "put away";
    // At 0.3 s of the 0.5 s switch the old weapon is still the current one, though it can't fire;
    // at 0.6 s the new one has taken over.
    r.seconds(0.3f);
    EXPECT_EQ(r.rack->currentWeapon(), r.guns[0]);
    r.seconds(0.3f);
    EXPECT_EQ(r.rack->currentWeapon(), r.guns[2]);
    EXPECT_FALSE(r.rack->isSwitching());
    EXPECT_TRUE(r.guns[2]->gameObject().activeSelf());
    EXPECT_FALSE(r.guns[0]->gameObject().activeSelf());
    EXPECT_TRUE(r.guns[0]->enabled()) << "ready again when it is next brought out";
}

TEST(WeaponRack, NextAndPreviousSkipEmptySlotsAndWrap) {
    Rack r;
    struct Step {
        bool next;
        int slot;
    };
    // From slot 0, going forward visits 1, 3 and 0 again; going back from there visits 3 and 1.
    // Slot 2 is passed over both ways.
    for (Step s : {Step{true, 1}, Step{true, 3}, Step{true, 0}, Step{false, 3}, Step{false, 1}}) {
        ASSERT_TRUE(s.next ? r.rack->nextWeapon() : r.rack->previousWeapon());
        // Waits out the 0.5 s switch, as a request made during one is refused.
        r.seconds(0.6f);
        EXPECT_EQ(r.rack->currentWeaponIndex(), s.slot);
    }
}

TEST(WeaponRack, AimingAScopedWeaponShowsTheScopePicture) {
    Rack r;
    // Only the gun in slot 1 has a scope, so aiming with slot 0 must leave the picture hidden.
    r.guns[1]->imageZoom = true;
    r.rack->setAiming(true);
    EXPECT_FALSE(r.zoom->activeSelf()) << "the weapon in hand has no scope";
    EXPECT_TRUE(r.camera->activeSelf());
    r.rack->setAiming(false);
    ASSERT_TRUE(r.rack->selectWeapon(1));
    r.seconds(0.6f);
    r.rack->setAiming(true);
    EXPECT_TRUE(r.zoom->activeSelf());
    // The scope picture replaces the weapon camera's view, so one goes off as the other comes on.
    EXPECT_FALSE(r.camera->activeSelf());
    r.rack->setAiming(false);
    EXPECT_FALSE(r.zoom->activeSelf());
    EXPECT_TRUE(r.camera->activeSelf());
}

}  // namespace
