/*
 * Loads the gameplay scene with a real GL renderer, places breakable props in front of the player
 * one after another, and shoots each with the weapon in hand. For each prop it compares a picture
 * from before the shot with one shortly after, and counts the live particles under the prop. The
 * view is aimed at the prop's collider, so the effect is expected in the middle of the picture.
 * The cases share one running scene, so each removes its prop before the next begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "level/GameplayFixture.h"
#include "level/LevelsController.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/kit/KitWeapon.h"
#include "platform/kit/player/LookSmoother.h"
#include "platform/kit/WeaponRack.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlTestContext.h"
#include "platform/render/Renderer.h"
#include "platform/scene_io/SceneIo.h"

using level_test::GameplayFixture;
using namespace engine;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 450;

// The middle of the world bounds is where the shot should go, as a prop's origin need not be at
// its centre. It throws when there is no collider in the world, because aiming anywhere else would
// make later failures misleading.
Vec3 colliderCentre(GameObject& object) {
    auto* collider = object.getComponentInChildren<Collider>();
    if (!collider || !collider->inWorld()) throw std::logic_error(object.name() + " has no collider in the world");
    Vec3 min, max;
    collider->bounds(min, max);
    return (min + max) * 0.5f;
}

int liveParticles(const GameObject& root) {
    int n = 0;
    // A lambda can't name itself, so it is handed itself as an argument to recurse. An inactive
    // object ends the walk for its whole branch, which leaves out effects that are not showing.
    auto walk = [&n](const Transform& t, auto& self) -> void {
        if (!t.gameObject().activeInHierarchy()) return;
        if (const auto* ps = t.gameObject().getComponent<ParticleSystem>()) n += ps->particleCount();
        for (const Transform* child : t.children()) self(*child, self);
    };
    walk(root.transform(), walk);
    return n;
}

// The largest change of any channel between two pictures in a square of `radius` pixels.
float changeAround(const Image& a, const Image& b, int cx, int cy, int radius) {
    float most = 0;
    // Parts of the square outside the picture are skipped; both pictures are expected to be the
    // same size.
    for (int y = std::max(cy - radius, 0); y <= std::min(cy + radius, a.height - 1); ++y)
        for (int x = std::max(cx - radius, 0); x <= std::min(cx + radius, a.width - 1); ++x) {
            const Color p = a.at(x, y);
            const Color q = b.at(x, y);
            most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return most;
}

// The shipped gameplay scene drawn by the real renderer: a prop of each kind is set up in
// front of the player during the first wave and shot with the kit weapon in hand.
class PropEffects : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << gl.error();
        // Physics, renderer and current level are all set before the scene loads, so its objects
        // find them in place when they wake.
        PhysicsWorld::of(f.runtime());
        renderer = &Renderer::install(f.runtime(), std::make_unique<render::GlBackend>());
        renderer->setSurfaceSize(kWidth, kHeight);
        PrefsManager::setCurrentLevel(0);
        f.load();
        f.press("HUD/StartDialog/Panel/Start");
        f.seconds(2.5f);  // the wave banner goes
    }

    Image frame() {
        f.frames(1);
        Image image;
        EXPECT_TRUE(renderer->capture(image));
        gl.swap();
        return image;
    }
    void keep(const std::string& name) {
        if (const char* dir = std::getenv("STEADY_TEST_SCREENSHOTS")) {
            std::string error;
            EXPECT_TRUE(renderer->saveScreenshot(std::filesystem::path(dir) / name, error)) << error;
        }
    }

    GameObject& eye() { return *f.object("View Pivot/Main Camera"); }
    // Turns the view onto the point now, and the look with it so the next frames keep it there.
    void aimAt(const Vec3& point) {
        // The camera is turned at once for the coming shot, and the smoother gets the same angles
        // so it doesn't turn the view back on the next frame.
        eye().transform().lookAt(point);
        const Vec3 d = glm::normalize(point - eye().transform().position());
        auto* look = f.object("View Pivot")->getComponent<kit::LookSmoother>();
        // Yaw is measured from +Z towards +X: a direction of (0, 0, 1) gives 0 and (1, 0, 0) gives
        // 90. Pitch comes from the height alone, so a y of 0.5 is 30 degrees up.
        look->setYaw(glm::degrees(std::atan2(d.x, d.z)));
        look->setPitch(glm::degrees(std::asin(d.y)));
    }
    kit::KitWeapon& weapon() {
        kit::KitWeapon* w = f.controller().player->currentWeapon();
        if (!w) throw std::logic_error("no weapon in hand");
        return *w;
    }

    // Declared first and therefore destroyed last, so the context is still there while the scene
    // and its renderer go.
    render_test::GlTestContext gl{kWidth, kHeight};
    GameplayFixture f{STEADY_DATA};
    Renderer* renderer = nullptr;
};

TEST_F(PropEffects, BreakingEachPropKindShowsItsEffect) {
    struct Case {
        const char* prefab;
        Vec3 offset;  // from a point 2.2 m ahead of the eye, level with it
        float after;  // seconds from the shot to the picture
    };
    // Offsets are along the world axes. The delays differ because each picture has to be taken
    // while that prop's particles are in view.
    const Case cases[] = {
        {"props/bottle", {0, -0.15f, 0}, 0.12f},       {"props/vase", {0, -0.2f, 0}, 0.15f},
        {"props/melon", {0, -0.1f, 0}, 0.15f},         {"props/tv", {0, -0.2f, 0.5f}, 0.12f},
        {"props/wooden_box", {0, -0.6f, 1.5f}, 0.15f}, {"props/ceiling_bulb", {0, 0.75f, 0}, 0.1f},
        {"props/desk_lamp", {0, -0.2f, 0}, 0.1f},      {"props/metal_barrel", {0, -0.9f, 2.5f}, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        const AssetRef<Prefab> prefab = loadPrefab(f.runtime(), c.prefab);
        ASSERT_TRUE(prefab);
        const Transform& view = eye().transform();
        // The height is dropped from the forward vector before it is scaled to length, so the
        // point is 2.2 m away and level with the eye even when the last case left the view tilted.
        const Vec3 ahead = view.position() + glm::normalize(Vec3(view.forward().x, 0, view.forward().z)) * 2.2f;
        GameObject& prop = f.runtime().instantiate(prefab->root(), ahead + c.offset, quatIdentity());
        if (auto* body = prop.getComponent<Rigidbody>()) body->isKinematic = true;  // held still for the picture
        f.controller().wavesEnemy = 99;  // these extra targets do not end the wave
        kit::KitWeapon& w = weapon();
        // Waits out the previous shot's interval. After 300 frames it gives up, and the check on
        // fire reports the failure.
        for (int guard = 0; !w.canFire() && guard < 300; ++guard) f.frames(1);
        // Without spread the shot goes exactly where the view is aimed.
        w.spread = 0;
        aimAt(colliderCentre(prop));
        // The prop has been placed since the last frame, so physics is brought up to date with the
        // transforms before the shot.
        PhysicsWorld::of(f.runtime()).syncTransforms();
        const Image before = frame();
        ASSERT_TRUE(w.fire());
        const Image shot = frame();
        // The flash belongs to the weapon and not the prop, so it is checked for the first case
        // only.
        if (&c == &cases[0]) {
            keep("shot-muzzle-flash.png");
            const GameObject& flash = *w.muzzleFlash;
            // The weapon has a camera of its own, so the flash's place on screen has to be worked
            // out with that one; the main camera could put it elsewhere.
            const Transform* weaponView = eye().transform().find("Weapon Camera");
            ASSERT_NE(weaponView, nullptr);
            const Camera& weaponCamera = *weaponView->gameObject().getComponent<Camera>();
            const Vec3 s = weaponCamera.worldToScreenPoint(flash.transform().position());
            EXPECT_GT(changeAround(before, shot, static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y), 6), 0.3f)
                << "the muzzle flashes with the shot";
        }
        f.seconds(c.after);
        const Image after = frame();
        const std::string name = std::filesystem::path(c.prefab).filename().string();
        keep("break-" + name + ".png");

        // The particles are looked for under the prop, so the broken prop has to stay in the scene
        // while they play.
        EXPECT_GT(liveParticles(prop), 0) << "the break plays its particles";
        // The search covers 45 pixels each way (450 / 10) around the centre, where the aim put the
        // prop.
        EXPECT_GT(changeAround(before, after, kWidth / 2, kHeight / 2, kHeight / 10), 0.25f) << "and they show";
        f.runtime().destroy(prop);
        // The frame carries out the destruction, so the old prop is gone before the next one is
        // placed near the same spot.
        f.frames(1);
    }
}

}  // namespace
