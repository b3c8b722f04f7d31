/*
 * Checks that a grenade throw and a quick melee blow each put the rifle away for their duration
 * and ignore a second press meanwhile, and that throws end with the stock of ten.
 */
#include <gtest/gtest.h>

#include "weapons/Kar98.h"
#include "weapons/WeaponRig.h"
#include "weapons/weaponselector.h"

using weapons_test::WeaponRig;

TEST(GrenadeThrow, TenThrowsThenRefusalAndOnePerSecond) {
    WeaponRig rig;
    Kar98& w = rig.addWeapon<Kar98>("Rifle");
    rig.addAttachments(w, 0.6f, 1.2f);
    rig.begin();
    rig.seconds(1.0f);

    rig.tap(engine::Key::G);
    rig.seconds(0.5f);
    rig.tap(engine::Key::G);
    EXPECT_EQ(rig.inventory->grenade, 9) << "two presses within a second throw once";
    EXPECT_TRUE(w.retracted());
    rig.seconds(1.3f);
    EXPECT_FALSE(w.retracted());
    EXPECT_EQ(rig.copies("Grenade").size(), 1u) << "released after the throw's delay";

    // Nine grenades remain for twelve presses, so the last three are refused. The 1.4 s between
    // them keeps the one-second limit out of it.
    for (int i = 0; i < 12; ++i) {
        rig.tap(engine::Key::G);
        rig.seconds(1.4f);
    }
    EXPECT_EQ(rig.inventory->grenade, 0);
    EXPECT_EQ(rig.copies("Grenade").size(), 10u);
}

TEST(QuickMelee, SecondPressWhileTheBlowRunsDoesNothing) {
    WeaponRig rig;
    Kar98& w = rig.addWeapon<Kar98>("Rifle");
    rig.addAttachments(w, 0.6f, 1.2f);
    rig.begin();
    rig.tap(engine::Key::V);
    EXPECT_TRUE(w.retracted());
    EXPECT_TRUE(w.meleeweapon->activeSelf());
    rig.seconds(0.3f);
    rig.tap(engine::Key::V);
    rig.seconds(0.3f);
    // Had the second press restarted the blow, it would be only about 0.3 s old here.
    EXPECT_FALSE(w.retracted()) << "the first blow's length, not restarted";
    EXPECT_FALSE(w.meleeweapon->activeSelf());
}
