#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/player/PlayerVitals.h"
#include "platform/kit/WeaponRack.h"

namespace {

using engine::kit::KitWeapon;
using engine::kit::PlayerVitals;
using engine::kit::WeaponRack;

// Three guns and an empty fourth slot. The holder stays inactive while it is built, so a test can
// still set firstWeapon before the rack starts. The pointers refer to objects living in the
// runtime, which is destroyed after them because it is declared first.
struct Rack {
    Rack() {
        holder = &runtime.createObject("Weapons");
        holder->setActive(false);
        rack = &holder->addComponent<WeaponRack>();
        for (int slot = 0; slot < 3; ++slot) {
            engine::GameObject& gun = runtime.createObject("Gun " + std::to_string(slot), &holder->transform());
            guns.push_back(&gun.addComponent<KitWeapon>());
            rack->weaponOrder.emplace_back(&gun);
        }
        rack->weaponOrder.emplace_back();  // an empty slot
    }
    engine::Runtime runtime;
    engine::GameObject* holder;
    WeaponRack* rack;
    std::vector<KitWeapon*> guns;
};

TEST(WeaponRack, SlotsAreWeaponIdsAndOnlyTheFirstWeaponIsBroughtOut) {
    Rack r;
    // Slot 3 exists but is empty; the others lie outside the four slots. Both kinds give null.
    for (int id : {-1, 3, 4, 100}) EXPECT_EQ(r.rack->weaponAt(id), nullptr) << id;
    EXPECT_EQ(r.rack->weaponAt(2), r.guns[2]);

    r.rack->firstWeapon = 2;
    EXPECT_EQ(r.rack->currentWeapon(), r.guns[2]);  // before it starts, too
    r.holder->setActive(true);
    r.runtime.frame(1.0f / 60);
    EXPECT_EQ(r.rack->currentWeaponIndex(), 2);
    EXPECT_EQ(r.rack->currentWeapon(), r.guns[2]);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(r.guns[static_cast<size_t>(slot)]->gameObject().activeSelf(), slot == 2) << slot;
    // What the rack started with no longer depends on the index written later.
    r.rack->firstWeapon = 0;
    EXPECT_EQ(r.rack->currentWeapon(), r.guns[2]);
}

TEST(WeaponRack, AFirstWeaponOutsideTheRackIsReported) {
    Rack r;
    // Within the list of four but empty, so the rack starts with no current weapon.
    r.rack->firstWeapon = 3;
    engine::LogCapture log;
    r.holder->setActive(true);
    r.runtime.frame(1.0f / 60);
    EXPECT_TRUE(log.contains("no weapon in slot 3 of 4"));
    EXPECT_EQ(r.rack->currentWeapon(), nullptr);
}

TEST(KitWeapon, IsOutOfRoundsOnlyWithAnEmptyMagazineAndNoSpares) {
    struct Case {
        int ammo, bulletsLeft;
        bool out;
    };
    // One positive count is enough to go on firing, and negative counts are treated like zero.
    for (auto c : {Case{0, 0, true}, Case{-5, 0, true}, Case{0, 1, false}, Case{1, 0, false}, Case{-1, -1, true}}) {
        KitWeapon weapon;
        weapon.ammo = c.ammo;
        weapon.bulletsLeft = c.bulletsLeft;
        EXPECT_EQ(weapon.outOfRounds(), c.out) << c.ammo << "/" << c.bulletsLeft;
    }
}

TEST(PlayerVitals, DiesOnceWhenTheHitPointsFirstReachZero) {
    engine::Runtime runtime;
    auto& vitals = runtime.createObject("Player").addComponent<PlayerVitals>();
    int deaths = 0;
    vitals.onDeath.addListener([&](const engine::Arg&) { ++deaths; });
    struct Step {
        float damage;
        float hitPoints;
        int deaths;
    };
    // From 100, 30 leaves 70. Negative, NaN and infinite damage changes nothing, 69.5 leaves 0.5,
    // and 5 more stops at 0 instead of -4.5 and reports the death. The last hit lands on a dead
    // player and must not report it again.
    for (auto s : {Step{30, 70, 0}, Step{-20, 70, 0}, Step{std::nanf(""), 70, 0},
                   Step{std::numeric_limits<float>::infinity(), 70, 0}, Step{69.5f, 0.5f, 0}, Step{5, 0, 1},
                   Step{5, 0, 1}}) {
        vitals.ApplyDamage(s.damage);
        EXPECT_FLOAT_EQ(vitals.hitPoints, s.hitPoints) << s.damage;
        EXPECT_EQ(deaths, s.deaths) << s.damage;
    }
    EXPECT_TRUE(vitals.isDead());
    // Healing does not bring a dead player back.
    vitals.HealPlayer(50);
    EXPECT_FLOAT_EQ(vitals.hitPoints, 0);
}

TEST(PlayerVitals, HealingStopsAtTheMaximum) {
    PlayerVitals vitals;
    vitals.ApplyDamage(40);
    vitals.HealPlayer(25);
    // 100 - 40 + 25 = 85, still below the limit of 100.
    EXPECT_FLOAT_EQ(vitals.hitPoints, 85);
    vitals.HealPlayer(1000);
    EXPECT_FLOAT_EQ(vitals.hitPoints, 100);
}

}  // namespace
