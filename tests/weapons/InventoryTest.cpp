/*
 * Checks weapon switching and ammunition pickups on a rig with three rifles and a shovel. Armed
 * builds the weapons and the ammunition text and then starts the rig, and the tests press keys,
 * let time pass and compare the selected index, the object that is out and the text. The selected
 * index changes at once, while the active object follows half a second later, so the two are
 * checked separately.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "weapons/Kar98.h"
#include "weapons/TriggerClip.h"
#include "weapons/TriggerWeapon.h"
#include "weapons/WeaponRig.h"
#include "weapons/shovel.h"
#include "weapons/weaponselector.h"

using weapons_test::WeaponRig;

namespace {

// Three rifles and a shovel, with the texts of the HUD.
struct Armed {
    Armed() {
        // The order of adding gives the indices: rifles 0 to 2, then the shovel at 3.
        for (const char* name : {"Rifle A", "Rifle B", "Rifle C"}) {
            Kar98& w = rig.addWeapon<Kar98>(name);
            w.ammo = 40;
            rifles.push_back(&w);
        }
        engine::GameObject& spade = rig.weaponObject("Shovel");
        tool = &spade.addComponent<shovel>();
        tool->player.reset(rig.body);
        tool->rayfirer.reset(rig.rayOrigin);
        tool->readyAnim = WeaponRig::clip("ready", 0.5f);
        tool->hideAnim = WeaponRig::clip("hide", 0.3f);
        engine::GameObject& hud = rig.runtime.createObject("HUD");
        ammo = &hud.addComponent<engine::ui::Text>();
        rig.inventory->ammotext.reset(ammo);
        // Comes last, once the weapons and the text are in place.
        rig.begin();
    }
    // Index of the weapon object that is out, or -1 if none is. With several active it would give
    // the highest.
    int active() const {
        int found = -1;
        for (int i = 0; i < static_cast<int>(rig.inventory->Weapons.size()); ++i)
            if (rig.inventory->Weapons[static_cast<size_t>(i)]->activeSelf()) found = i;
        return found;
    }

    WeaponRig rig;
    std::vector<Kar98*> rifles;
    shovel* tool = nullptr;
    engine::ui::Text* ammo = nullptr;
};

}  // namespace

TEST(Inventory, CyclesBothWaysWithARetractAndReadyHandshake) {
    Armed a;
    weaponselector& inv = *a.rig.inventory;
    EXPECT_EQ(a.active(), 0);
    a.rig.frames(1);
    EXPECT_EQ(a.ammo->text, "20 / 40");

    a.rig.seconds(1.0f);  // the cycle input is refused before the game clock passes 2 s
    a.rig.tap(engine::Key::Q);
    EXPECT_EQ(inv.currentWeapon, 1);
    EXPECT_TRUE(a.rifles[0]->gameObject().getComponent<engine::Animation>()->isPlaying("hide"))
        << "the outgoing weapon retracts first";
    EXPECT_EQ(a.active(), 0) << "and stays out for the switch's half second";
    a.rig.seconds(0.5f);
    EXPECT_EQ(a.active(), 1);
    EXPECT_TRUE(a.rifles[1]->gameObject().getComponent<engine::Animation>()->isPlaying("ready"));

    a.rig.tap(engine::Key::Q);
    EXPECT_EQ(inv.currentWeapon, 1) << "one switch per select interval";

    // Forward from the last wraps to 0; backward from 0 goes to the last.
    inv.currentWeapon = 3;
    // Called directly, the selection moves at once, although the key press just before was still
    // held back by the select interval.
    inv.selectNext();
    EXPECT_EQ(inv.currentWeapon, 0);
    inv.selectPrevious();
    EXPECT_EQ(inv.currentWeapon, 3);
    a.rig.seconds(0.6f);
    EXPECT_EQ(a.active(), 3);
    a.rig.frames(2);
    EXPECT_EQ(a.ammo->text, "") << "the shovel has no ammunition to show";
    // -1 marks a weapon without ammunition, as distinct from an empty reserve of 0.
    EXPECT_EQ(inv.reserveOf(3), -1);
}

TEST(Inventory, NoSwitchDuringAReload) {
    Armed a;
    // Waits until the cycle key is accepted, so that only the reload can be what blocks the
    // switch.
    a.rig.seconds(1.5f);
    a.rifles[0]->currentammo = 10;
    a.rig.tap(engine::Key::R);
    ASSERT_TRUE(a.rifles[0]->reloading());
    a.rig.tap(engine::Key::Q);
    EXPECT_EQ(a.rig.inventory->currentWeapon, 0);
}

// The pickups through their triggers: the player's capsule walks in.
TEST(Inventory, PickupsForTheActiveAndAnInactiveWeapon) {
    Armed a;
    auto& capsule = a.rig.body->addComponent<engine::CapsuleCollider>();
    capsule.center = {0, 0.9f, 0};
    a.rig.body->addComponent<engine::Rigidbody>().isKinematic = true;
    auto pickup = [&](float z, int weapon, int rounds) -> engine::GameObject& {
        engine::GameObject& p = a.rig.runtime.createObject("Pickup");
        // Kept inactive until the trigger flag, weapon number and rounds are set, so it takes part
        // in the scene only when complete.
        p.setActive(false);
        p.transform().setPosition({0, 0.5f, z});
        p.addComponent<engine::BoxCollider>().isTrigger = true;
        auto& clip = p.addComponent<TriggerClip>();
        clip.weaponNumber = weapon;
        clip.ammo = rounds;
        p.setActive(true);
        return p;
    };
    // The pickups lie 3 units apart along the walk, so each wait below brings the player to the
    // next one.
    pickup(3, 0, 15);
    pickup(6, 2, 25);
    engine::GameObject& gun = a.rig.runtime.createObject("Gun Pickup");
    gun.setActive(false);
    gun.transform().setPosition({0, 0.5f, 9});
    gun.addComponent<engine::BoxCollider>().isTrigger = true;
    gun.addComponent<TriggerWeapon>().weaponNumber = 1;
    gun.setActive(true);
    // Taken away first, so that the gun pickup has something to give back.
    a.rig.inventory->HaveWeapons[1] = false;

    a.rig.press(engine::Key::W);
    a.rig.seconds(1.2f);
    // 40 of its own plus 15 picked up.
    EXPECT_EQ(a.rifles[0]->ammo, 55) << "the active rifle's own reserve at once";
    EXPECT_EQ(a.ammo->text, "20 / 55");
    a.rig.seconds(0.8f);
    // The entry holds just the 25 picked up; the rifle's own 40 stay as they are while it is put
    // away.
    EXPECT_EQ(a.rig.inventory->reserveOf(2), 25) << "an inactive weapon's entry only";
    EXPECT_EQ(a.rifles[2]->ammo, 40);
    EXPECT_TRUE(a.rig.runtime.find("Pickup") == nullptr) << "both taken";
    a.rig.seconds(1.0f);
    a.rig.release(engine::Key::W);
    EXPECT_TRUE(a.rig.inventory->HaveWeapons[1]);
    EXPECT_EQ(a.rig.runtime.find("Gun Pickup"), nullptr);
}
