/*
 * Plays the firearms through simulated keys and mouse in a WeaponRig and checks cartridges, clips,
 * casings, pacing and recoil. A make function adds a weapon and gives it clips of known length,
 * begin() starts the rig, and the test then steps frames and reads the weapon's state. Shots are
 * recognised by a change of currentammo and animations by clip name, so the expected times follow
 * from the lengths set in the helpers. Each case builds its own rig, so no ammunition, clock or
 * key state carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/anim/Animation.h"
#include "weapons/Kar98.h"
#include "weapons/MG42Shooter.h"
#include "weapons/WeaponRig.h"
#include "weapons/akimboshooter.h"
#include "weapons/camerarotate.h"
#include "weapons/panzershreck.h"
#include "weapons/playercontroller.h"
#include "weapons/springfield.h"
#include "weapons/trenchgun.h"
#include "weapons/weaponselector.h"

using weapons_test::WeaponRig;
using engine::Key;

namespace {

// The single-cartridge clips of the rifles and the shotgun, with lengths that pace like the
// real ones.
void cartridgeClips(Kar98& w) {
    // The tests ask isPlaying() for these same strings, so a name changed here has to change there
    // too. The bolt's 0.6 s is also part of the rifle cycle expected in the pacing test.
    w.toReloadAnim = WeaponRig::clip("toReload", 0.4f);
    w.reloadOnceAnim = WeaponRig::clip("reloadOnce", 0.5f);
    w.reloadLastAnim = WeaponRig::clip("reloadLast", 0.6f);
    w.boltactionAnim = WeaponRig::clip("bolt", 0.6f);
}
void cartridgeClips(springfield& w) {
    w.toReloadAnim = WeaponRig::clip("toReload", 0.4f);
    w.reloadOnceAnim = WeaponRig::clip("reloadOnce", 0.5f);
    w.reloadLastAnim = WeaponRig::clip("reloadLast", 0.6f);
    w.boltactionAnim = WeaponRig::clip("bolt", 0.6f);
}
void cartridgeClips(trenchgun& w) {
    // The shotgun's fields and clip names are in lower case, which is why it needs its own
    // overload. Its second closing clip, reloadlast2, is the one expected after a reload from
    // empty.
    w.toreloadAnim = WeaponRig::clip("toreload", 0.4f);
    w.reloadonceAnim = WeaponRig::clip("reloadonce", 0.5f);
    w.reloadlastAnim = WeaponRig::clip("reloadlast", 0.6f);
    w.reloadlast2Anim = WeaponRig::clip("reloadlast2", 0.8f);
    w.pumpAnim = WeaponRig::clip("pump", 0.5f);
}

struct Firearm {
    std::function<firearm&(WeaponRig&)> make;
    const char* what;
};

// Returns the concrete type so that a test can reach the weapon's own fields; the case tables
// store the same function as one returning firearm&.
Kar98& makeKar98(WeaponRig& rig) {
    auto& w = rig.addWeapon<Kar98>("Kar98");
    cartridgeClips(w);
    return w;
}
springfield& makeSpringfield(WeaponRig& rig) {
    auto& w = rig.addWeapon<springfield>("Springfield");
    cartridgeClips(w);
    return w;
}
trenchgun& makeTrenchgun(WeaponRig& rig) {
    auto& w = rig.addWeapon<trenchgun>("Trenchgun");
    cartridgeClips(w);
    return w;
}
MG42Shooter& makeMG42(WeaponRig& rig) {
    auto& w = rig.addWeapon<MG42Shooter>("MG42");
    // This length sets the rate of fire: the pacing test expects one shot per 0.1 / 1.1 s, about
    // 0.091 s.
    w.fireAnim = WeaponRig::clip("fire", 0.1f);
    w.reload2Anim = WeaponRig::clip("reload2", 0.7f);
    return w;
}
akimboshooter& makeAkimbo(WeaponRig& rig) {
    auto& w = rig.addWeapon<akimboshooter>("Akimbo");
    // Both sides get the same length, so the cycle stays even while the clips alternate.
    w.fireAnim1 = WeaponRig::clip("fire1", 0.2f);
    w.fireAnim2 = WeaponRig::clip("fire2", 0.2f);
    return w;
}

// The weapon's object must carry an Animation, as the pointer is dereferenced directly.
engine::Animation& animationOf(firearm& w) { return *w.gameObject().getComponent<engine::Animation>(); }

}  // namespace

// What a reload leaves in the magazine and the reserve, and the clip it ends on.
TEST(FirearmReload, MovesCartridgesAsEachWeaponLoads) {
    struct Case {
        std::function<firearm&(WeaponRig&)> make;
        int capacity, magazine, reserve;
        int wantMagazine, wantReserve;
        const char* lastClip;
    };
    // Loading single cartridges keeps the total: 5 + 3 becomes 8 + 0. A belt change does not: 30 /
    // 200 becomes 50 / 150, because a full 50 leave the reserve and the old 30 are dropped.
    const Case cases[] = {
        {makeKar98, 20, 19, 50, 20, 49, "reloadLast"},        // only the last-cartridge step
        {makeKar98, 20, 5, 3, 8, 0, "reloadOnce"},            // three one by one, then the reserve is out
        {makeSpringfield, 20, 19, 50, 20, 49, "reloadLast"},  // one insertion, then a closing step adding none
        {makeTrenchgun, 20, 3, 2, 5, 0, "reloadlast"},        // two shells, the ending for cartridges left
        {makeMG42, 50, 30, 200, 50, 150, "reload"},           // a new belt: the 30 left are gone
        {makeMG42, 50, 2, 200, 50, 150, "reload2"},           // few left: the short belt change
    };
    for (const Case& c : cases) {
        WeaponRig rig;
        firearm& w = c.make(rig);
        // The full magazine is in place when begin() runs, and the partial count goes in only
        // afterwards, as the state the reload starts from.
        w.currentammo = c.capacity;
        w.ammo = c.reserve;
        rig.begin();
        w.currentammo = c.magazine;
        std::string lastSeen;
        rig.press(Key::R);
        // Six seconds at 60 frames each leave ample room: the clips of the three-cartridge row add
        // up to 0.4 + 3 × 0.5 = 1.9 s.
        for (int i = 0; i < 6 * 60; ++i) {
            rig.frames(1);
            if (i == 2) rig.release(Key::R);
            auto& anim = animationOf(w);
            // Keeps the latest of these clips seen playing. The lead-in and bolt clips are left
            // out of the list so that they cannot replace the one that ended the reload.
            for (const char* name : {"reloadLast", "reloadOnce", "reloadlast", "reloadonce", "reload", "reload2"})
                if (anim.isPlaying(name)) lastSeen = name;
        }
        EXPECT_FALSE(w.reloading());
        EXPECT_EQ(w.currentammo, c.wantMagazine) << w.typeName() << " from " << c.magazine << "/" << c.reserve;
        EXPECT_EQ(w.ammo, c.wantReserve) << w.typeName() << " from " << c.magazine << "/" << c.reserve;
        // The rig holds a single weapon, so its entry is number 0.
        EXPECT_EQ(rig.inventory->reserveOf(0), c.wantReserve) << "the inventory hears of every change";
        EXPECT_EQ(lastSeen, c.lastClip) << w.typeName() << " from " << c.magazine << "/" << c.reserve;
    }
}

TEST(FirearmReload, ReloadButtonDoesNothingWithAFullMagazineAnEmptyReserveOrOnTheLauncher) {
    // Variant 0 has a full magazine, 1 has room but no reserve, and 2 is the launcher with both
    // room and reserve, so each has a single reason to refuse.
    for (int variant = 0; variant < 3; ++variant) {
        WeaponRig rig;
        // The cast gives both branches a common type; Kar98 and panzershreck references would not
        // combine by themselves.
        firearm& w = variant < 2 ? static_cast<firearm&>(makeKar98(rig)) : rig.addWeapon<panzershreck>("Launcher");
        w.ammo = variant == 1 ? 0 : 10;
        rig.begin();
        if (variant != 0) w.currentammo = 3;
        rig.press(Key::R);
        rig.seconds(1);
        EXPECT_FALSE(w.reloading()) << "variant " << variant;
        EXPECT_EQ(w.currentammo, variant == 0 ? 20 : 3);
    }
}

// The last cartridge: no bolt after the shot, then the whole magazine with a casing.
TEST(FirearmReload, LastCartridgeOfTheRifleLeadsToAMagazineReload) {
    WeaponRig rig;
    Kar98& w = makeKar98(rig);
    w.shell = rig.prefab("Casing");
    w.shellPos.reset(&w.gameObject());
    w.shellejectdelay = 0.2f;
    w.ammo = 30;
    rig.begin();
    w.currentammo = 1;
    rig.holdFire(true);
    rig.frames(2);
    rig.holdFire(false);
    EXPECT_EQ(w.currentammo, 0);
    bool bolted = false, reloadClip = false;
    // 90 frames are 1.5 s, longer than the 0.3 s shot clip and 0.6 s bolt together, so a bolt
    // action would be noticed.
    for (int i = 0; i < 90; ++i) {
        rig.frames(1);
        bolted |= animationOf(w).isPlaying("bolt");
        reloadClip |= animationOf(w).isPlaying("reload");
    }
    EXPECT_FALSE(bolted);
    EXPECT_TRUE(reloadClip);
    EXPECT_EQ(rig.copies("Casing").size(), 1u) << "the magazine reload ejects the casing";
    rig.seconds(1);
    // The empty magazine takes 20 of the 30 in reserve.
    EXPECT_EQ(w.currentammo, 20);
    EXPECT_EQ(w.ammo, 10);
}

TEST(FirearmReload, ShotgunsLastShellSkipsThePumpAndReloadsFromEmpty) {
    WeaponRig rig;
    trenchgun& w = makeTrenchgun(rig);
    w.shell = rig.prefab("Shell");
    w.shellPos.reset(&w.gameObject());
    w.shellejectdelay = 0.2f;
    w.ammo = 1;
    rig.begin();
    w.currentammo = 1;
    rig.holdFire(true);
    rig.frames(2);
    rig.holdFire(false);
    bool pumped = false, closing = false;
    // -1 means not seen yet. If neither event happens, the difference is 0 and the timing check
    // below still fails.
    float closingStart = -1, casingTime = -1;
    for (int i = 0; i < 4 * 60; ++i) {
        rig.frames(1);
        pumped |= animationOf(w).isPlaying("pump");
        // Has to come before the line that sets closing, or the start time would never be stored.
        if (!closing && animationOf(w).isPlaying("reloadlast2")) closingStart = rig.runtime.time().time();
        closing |= animationOf(w).isPlaying("reloadlast2");
        if (casingTime < 0 && !rig.copies("Shell").empty()) casingTime = rig.runtime.time().time();
    }
    EXPECT_FALSE(pumped);
    EXPECT_TRUE(closing) << "the reload from empty ends on its own clip";
    // 0.3 s is the eject delay of 0.2 s set above plus the extra 0.1 s. The tolerance is a little
    // over two frames.
    EXPECT_NEAR(casingTime - closingStart, 0.3f, 0.04f) << "its casing 0.1 s later than usual";
    EXPECT_EQ(w.currentammo, 1);
    EXPECT_EQ(w.ammo, 0);
}

// Held fire: shots come once per cycle of the weapon, never faster.
TEST(FirearmPacing, HeldFireShootsOncePerCycle) {
    struct Case {
        std::function<firearm&(WeaponRig&)> make;
        float cycle;  // seconds from one shot to the next
    };
    const Case cases[] = {
        {makeKar98, 0.3f + 0.6f},        // shot clip, then the bolt
        {makeSpringfield, 0.3f + 0.6f},
        {makeTrenchgun, 0.3f + 0.5f},    // shot clip, then the pump
        {makeMG42, 0.1f / 1.1f},         // one shot per playback of the sped-up shot clip
        {makeAkimbo, 0.2f / 1.1f},
    };
    for (const Case& c : cases) {
        WeaponRig rig;
        firearm& w = c.make(rig);
        // Enough for three seconds without a reload: the fastest weapon here fires about 33 times.
        w.currentammo = 100;
        rig.begin();
        std::vector<float> shots;
        int last = w.currentammo;
        rig.holdFire(true);
        for (int i = 0; i < 3 * 60; ++i) {
            rig.frames(1);
            if (w.currentammo != last) shots.push_back(rig.runtime.time().time());
            last = w.currentammo;
        }
        // With fewer than two shots the loop below would have no interval to compare.
        ASSERT_GE(shots.size(), 2u) << w.typeName();
        for (size_t i = 1; i < shots.size(); ++i)
            EXPECT_GE(shots[i] - shots[i - 1], c.cycle - 0.001f) << w.typeName() << " shot " << i;
        // Shots fall on whole frames, so the ideal count is not reached: 0.091 s is 5.45 frames,
        // which rounds up to 6 and gives about 30 shots instead of 33. Three quarters of the ideal
        // allows for that; for a rifle, 3.33 × 0.75 = 2.5 means at least 3 shots.
        const float expected = 3.0f / c.cycle;
        EXPECT_GE(static_cast<float>(shots.size()), expected * 0.75f) << w.typeName() << " keeps firing";
    }
}

TEST(FirearmPacing, TwinPistolsAlternateClipsAndCasingPoints) {
    WeaponRig rig;
    akimboshooter& w = makeAkimbo(rig);
    w.shell = rig.prefab("Casing");
    engine::GameObject& left = rig.runtime.createObject("Left", &w.transform());
    // The two points lie on opposite sides of x = 0, so the sign of a casing's x tells which one
    // it came from.
    left.transform().setLocalPosition({-0.3f, 0, 0});
    engine::GameObject& right = rig.runtime.createObject("Right", &w.transform());
    right.transform().setLocalPosition({0.3f, 0, 0});
    w.shellPos1.reset(&left);
    w.shellPos2.reset(&right);
    rig.begin();

    std::vector<std::string> clips;
    std::vector<float> casingX;
    int last = w.currentammo;
    rig.holdFire(true);
    // Ends at the fourth casing, one frame after the fourth shot and well before a fifth, so both
    // lists finish with four entries.
    for (int i = 0; i < 60 && casingX.size() < 4; ++i) {
        rig.frames(1);
        if (w.currentammo != last) clips.push_back(animationOf(w).isPlaying("fire1") ? "fire1" : "fire2");
        last = w.currentammo;
        // A casing appears in the frame after its shot, at the side's casing point.
        const auto found = rig.copies("Casing");
        // Takes the last copy in the list as the new one.
        if (found.size() > casingX.size()) casingX.push_back(found.back()->transform().position().x);
    }
    EXPECT_EQ(clips, (std::vector<std::string>{"fire1", "fire2", "fire1", "fire2"}));
    ASSERT_EQ(casingX.size(), 4u);
    EXPECT_LT(casingX[0], 0);
    EXPECT_GT(casingX[1], 0);
    EXPECT_LT(casingX[2], 0);
    EXPECT_GT(casingX[3], 0);
}

// One shot kicks the view by frame time × recoil × 20 degrees: 5 from the hip, 1 aiming.
TEST(FirearmRecoil, KickSizeFromTheHipAndAiming) {
    for (bool aiming : {false, true}) {
        WeaponRig rig;
        Kar98& w = makeKar98(rig);
        rig.begin();
        rig.holdAim(aiming);
        // Lets the stance take effect before the starting pitch is read.
        rig.frames(2, 1.0f / 30);
        const float before = rig.look->pitch();
        rig.holdFire(true);
        // Fire is held for this one frame, so the difference is a single kick: 1/30 × 5 × 20 =
        // 3.333 degrees from the hip, 1/30 × 1 × 20 = 0.667 aiming.
        rig.frames(1, 1.0f / 30);
        rig.holdFire(false);
        const float kick = rig.look->pitch() - before;
        EXPECT_NEAR(kick, aiming ? 0.667f : 3.333f, 0.05f) << (aiming ? "aiming" : "hip");
        EXPECT_EQ(w.nextRecoil(), aiming ? 1 : 5);
    }
}

TEST(FirearmStance, RunningStopsTheRiflesShotButNotItsGrenade) {
    struct Case {
        std::function<firearm&(WeaponRig&)> make;
        bool grenadeWhileRunning;
    };
    for (const Case& c : {Case{makeKar98, true}, Case{makeMG42, false}}) {
        WeaponRig rig;
        firearm& w = c.make(rig);
        rig.addAttachments(w);
        rig.begin();
        rig.press(Key::LeftShift);
        rig.press(Key::W);
        rig.frames(10);
        // If the player were not running, the checks below would say nothing about the stance, so
        // the test stops here.
        ASSERT_TRUE(rig.legs->running);
        const int before = w.currentammo;
        rig.holdFire(true);
        rig.frames(10);
        EXPECT_EQ(w.currentammo, before) << w.typeName() << " fired while running";
        EXPECT_FALSE(w.mayFire());
        // Fire is let go first, so the grenade key is tried on its own while the run continues.
        rig.holdFire(false);
        rig.press(Key::G);
        rig.frames(3);
        EXPECT_EQ(rig.inventory->grenade, c.grenadeWhileRunning ? 9 : 10) << w.typeName();
    }
}

// Dry: no shot and no reload; a pickup of the same weapon makes it reload at once, even right
// after a dry click.
TEST(FirearmDry, ClicksUntilAPickupRefillsTheReserve) {
    WeaponRig rig;
    Kar98& w = makeKar98(rig);
    w.ammo = 0;
    rig.begin();
    // Emptied after begin(), so the magazine and the reserve are both at 0 when the trigger is
    // pulled.
    w.currentammo = 0;
    rig.holdFire(true);
    rig.frames(5);
    EXPECT_FALSE(w.mayFire());
    EXPECT_FALSE(rig.inventory->AIM) << "no crosshair object in the rig";
    rig.inventory->PickAmmo(0, 10);
    // The active weapon's own reserve grows within the call, before another frame runs.
    EXPECT_EQ(w.ammo, 10);
    rig.holdFire(false);
    rig.frames(3);
    // R was never pressed: the reload starts by itself.
    EXPECT_TRUE(w.reloading());
    rig.seconds(1.5f);
    // All 10 rounds fit into the empty magazine, which leaves nothing in reserve.
    EXPECT_EQ(w.currentammo, 10);
    EXPECT_EQ(w.ammo, 0);
}
