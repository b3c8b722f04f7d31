/*
 * Fires a kit weapon at a wall and checks what the shot leaves in the scene: an impact effect
 * chosen by the wall's tag, and a muzzle flash on the gun. Range builds the whole setup in a fresh
 * Runtime, so shots and clones from one case can't reach the next. The tests fire, look at once,
 * then advance time to see the effects go. Effects are found as scene roots by their clone names,
 * while the flash is a child of the gun.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/kit/KitWeapon.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene_io/SceneIo.h"
#include "support/TempDir.h"

using engine::kit::KitWeapon;
using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60;

// A weapon at the origin aiming along +Z at a wall 10 m away, with the game's effect prefabs
// for three surface tags and a muzzle flash of its own.
struct Range {
    Range() {
        installPrefabs(runtime, testing_support::dataDir());
        PhysicsWorld::of(runtime);
        GameObject& gun = runtime.createObject("Gun");
        // The gun and the wall stay inactive while they are filled in, so their components wake
        // with the final values and not the defaults.
        gun.setActive(false);
        weapon = &gun.addComponent<KitWeapon>();
        weapon->spread = 0;
        weapon->fireInterval = 0.1f;
        weapon->bulletsLeft = 30;
        // There is no entry for "water", which is what the case without an effect relies on.
        for (auto [tag, effect] : {std::pair{"Untagged", "fx/dust_puff"}, {"metal", "fx/impact_sparks"}, {"wood", "fx/wood_splinters"}})
            weapon->surfaceEffects.push_back({tag, loadPrefab(runtime, effect)});
        GameObject& flash = runtime.createObject("Flash", &gun.transform());
        // Two particles at time 0, the number the flash test expects right after each shot.
        flash.addComponent<ParticleSystem>().bursts = {{0, 2}};
        flash.setActive(false);
        weapon->muzzleFlash.reset(&flash);
        gun.setActive(true);
        wall = &runtime.createObject("Wall");
        wall->setActive(false);
        wall->transform().setPosition(Vec3(0, 0, 10));
        wall->addComponent<BoxCollider>().size = Vec3(40, 40, 0.2f);
        wall->setActive(true);
        runtime.frame(kStep);
    }
    // Objects already marked for destruction can still be listed, so they are left out; an effect
    // counts as gone from that moment.
    std::vector<GameObject*> rootsNamed(const std::string& name) {
        std::vector<GameObject*> out;
        for (GameObject* root : runtime.scenes().activeScene().rootObjects())
            if (root->name() == name && !root->isDestroying()) out.push_back(root);
        return out;
    }

    // The Runtime owns the gun and the wall; the two pointers below only refer to them and are
    // good as long as it lives.
    Runtime runtime;
    KitWeapon* weapon;
    GameObject* wall;
};

TEST(KitWeaponEffects, AShotLeavesTheEffectOfTheSurfaceItStrikesFacingOutOfIt) {
    struct Case {
        const char* tag;
        const char* effect;  // the clone's name; nullptr for none
    };
    for (const Case c : {Case{"Untagged", "Dust Puff(Clone)"}, Case{"metal", "Impact Sparks(Clone)"},
                         Case{"wood", "Wood Splinters(Clone)"}, Case{"water", nullptr}}) {
        Range range;
        range.wall->setTag(c.tag);
        ASSERT_TRUE(range.weapon->fire());
        for (const char* name : {"Dust Puff(Clone)", "Impact Sparks(Clone)", "Wood Splinters(Clone)"}) {
            const auto found = range.rootsNamed(name);
            if (c.effect && std::string(name) == c.effect) {
                ASSERT_EQ(found.size(), 1u) << c.tag;
                // The wall is centred at z = 10 and 0.2 thick, so its near face is at 10 - 0.1 =
                // 9.9, and the normal there points back at the gun along -Z.
                EXPECT_NEAR(found[0]->transform().position().z, 9.9f, 1e-3f) << "on the wall's face";
                EXPECT_NEAR(glm::dot(found[0]->transform().up(), Vec3(0, 0, -1)), 1, 1e-4f) << "its up axis along the normal";
                EXPECT_GT(found[0]->getComponent<ParticleSystem>()->particleCount(), 0) << "playing at once";
            } else {
                EXPECT_TRUE(found.empty()) << c.tag << " leaves no " << name;
            }
        }
        // Three seconds have to cover the longest of the three effects, including the frame that
        // removes it.
        range.runtime.advanceSeconds(3, kStep);
        if (c.effect) {
            EXPECT_TRUE(range.rootsNamed(c.effect).empty()) << c.tag << ": the effect removes itself";
        }
    }
}

TEST(KitWeaponEffects, EachShotFlashesTheMuzzleAfreshForAMoment) {
    Range range;
    GameObject& flash = *range.weapon->muzzleFlash;
    ASSERT_TRUE(range.weapon->fire());
    EXPECT_TRUE(flash.activeSelf());
    EXPECT_EQ(flash.getComponent<ParticleSystem>()->particleCount(), 2);
    range.runtime.advanceSeconds(0.07f, kStep);
    EXPECT_FALSE(flash.activeSelf()) << "hidden again after 0.05 s";
    // With the 0.07 s before it this makes 0.17 s since the first shot, past the fire interval of
    // 0.1 s, so the weapon can fire again.
    range.runtime.advanceSeconds(0.1f, kStep);
    ASSERT_TRUE(range.weapon->fire());
    EXPECT_TRUE(flash.activeSelf());
    EXPECT_EQ(flash.getComponent<ParticleSystem>()->particleCount(), 2) << "a new shot starts the flash over";
    // Switching off the gun alone would leave the child's own flag on. activeSelf reads that flag,
    // so this checks that the flash itself was switched off.
    range.weapon->gameObject().setActive(false);
    EXPECT_FALSE(flash.activeSelf()) << "a weapon put away shows no flash";
}

}  // namespace
