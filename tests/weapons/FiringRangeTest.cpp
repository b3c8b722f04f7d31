#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene_io/SceneIo.h"
#include "platform/ui/Text.h"
#include "weapons/camerarotate.h"
#include "weapons/firearm.h"
#include "weapons/shovel.h"
#include "weapons/weaponselector.h"

namespace {

using engine::Key;
using engine::Vec3;

constexpr float kStep = 1.0f / 60;

// The shipped firing range, played through the keyboard and mouse as a person plays it.
class Range {
public:
    Range() : input(engine::Input::install(runtime, bindings())) {
        engine::PhysicsWorld::of(runtime);
        if (!engine::installScenes(runtime, WEAPONS_DATA)) throw std::runtime_error("no scenes");
        if (!runtime.scenes().loadSceneNow("FiringRange")) throw std::runtime_error("the range did not load");
        player = runtime.find("playerController");
        inventory = player->getComponent<weaponselector>();
        look = runtime.findObjectOfType<camerarotate>();
    }

    static engine::InputBindings bindings() {
        std::string error;
        auto table = engine::InputBindings::load(std::string(WEAPONS_DATA) + "/input/bindings.json", error);
        if (!table) throw std::runtime_error(error);
        return *table;
    }

    void seconds(float s) { runtime.advanceSeconds(s, kStep); }
    void hold(Key key, float s) {
        input.keyChanged(key, true);
        seconds(s);
        input.keyChanged(key, false);
        seconds(0.1f);
    }
    void tap(Key key) { hold(key, 0.1f); }
    void click(engine::MouseButton button = engine::MouseButton::Left, float s = 0.1f) {
        input.mouseButtonChanged(button, true);
        seconds(s);
        input.mouseButtonChanged(button, false);
        seconds(0.1f);
    }
    // Turns the view onto `point` with the mouse over a third of a second, then lets it settle.
    void aimAt(Vec3 point) {
        const Vec3 eye = look->transform().position();
        const Vec3 d = point - eye;
        const float yaw = std::atan2(d.x, d.z) * 57.29578f;
        const float pitch = std::atan2(d.y, std::hypot(d.x, d.z)) * 57.29578f;
        float turn = yaw - player->transform().eulerAngles().y;
        while (turn > 180) turn -= 360;
        while (turn < -180) turn += 360;
        const float raise = pitch - look->pitch();
        for (int i = 0; i < 20; ++i) {
            // 0.1 of an axis unit per point, times the range's look sensitivity of 1.5.
            input.mouseMoved({640, 360}, {turn / 20 / 0.15f, -raise / 20 / 0.15f});
            seconds(kStep);
        }
        seconds(0.5f);
    }
    void nextWeapon(int index) {
        while (inventory->currentWeapon != index) {
            tap(Key::Q);
            seconds(0.6f);
        }
        seconds(1.2f);  // the switch and the ready clip
    }
    template <class T>
    T* active() const {
        auto& w = inventory->Weapons[static_cast<size_t>(inventory->currentWeapon)];
        return w && w->activeSelf() ? w->getComponent<T>() : nullptr;
    }
    std::string ammoText() const { return runtime.find("Ammo")->getComponent<engine::ui::Text>()->text; }
    std::string grenadeText() const { return runtime.find("Grenades")->getComponent<engine::ui::Text>()->text; }
    int count(const std::string& name) {
        int n = 0;
        for (engine::GameObject* o : runtime.scenes().activeScene().rootObjects())
            if (o->name() == name && !o->isDestroying()) ++n;
        return n;
    }

    engine::Runtime runtime;
    engine::Input& input;
    engine::GameObject* player = nullptr;
    weaponselector* inventory = nullptr;
    camerarotate* look = nullptr;
};

}  // namespace

TEST(FiringRange, LeftAloneItStaysReadyAndQuiet) {
    engine::LogCapture log;
    Range r;
    const int crates = r.count("Crate");
    r.seconds(10);
    EXPECT_EQ(r.inventory->currentWeapon, 0);
    ASSERT_NE(r.active<firearm>(), nullptr);
    EXPECT_EQ(r.ammoText(), "5 / 40");
    EXPECT_EQ(r.grenadeText(), "10");
    EXPECT_EQ(r.count("Crate"), crates);
    EXPECT_NEAR(r.player->transform().position().y, 0, 0.05f) << "standing on the ground";
    EXPECT_EQ(log.errorCount(), 0);
}

// Fires every firearm, reloads, breaks a barrel from range, throws a grenade, picks up
// ammunition, walks up to a crate and breaks it with the shovel.
TEST(FiringRange, APlayerTriesEveryWeapon) {
    engine::LogCapture log;
    Range r;
    r.seconds(1.5f);
    const int barrels = r.count("Explosive Barrel");

    // The scoped rifle on the barrel 10 m down the lane: two aimed hits burst it.
    r.aimAt({-1, 0.6f, 12});
    r.input.mouseButtonChanged(engine::MouseButton::Right, true);
    r.seconds(1.0f);
    for (int shot = 0; shot < 2; ++shot) {
        r.click();
        r.seconds(1.1f);
    }
    r.input.mouseButtonChanged(engine::MouseButton::Right, false);
    r.seconds(0.5f);
    EXPECT_LT(r.count("Explosive Barrel"), barrels) << "it burst, and its blast may set off its neighbours";
    EXPECT_GE(r.count("Explosion(Clone)"), 1);
    EXPECT_EQ(r.ammoText(), "3 / 40");
    r.tap(Key::R);
    r.seconds(2.5f);
    EXPECT_EQ(r.ammoText(), "5 / 38") << "two cartridges, one at a time";

    // Every other firearm, one trigger pull each, downrange.
    r.aimAt({0, 1.6f, 100});
    for (int weapon = 1; weapon <= 5; ++weapon) {
        r.nextWeapon(weapon);
        auto* gun = r.active<firearm>();
        ASSERT_NE(gun, nullptr) << weapon;
        const int before = gun->currentammo;
        r.click(engine::MouseButton::Left, 0.05f);
        EXPECT_EQ(gun->currentammo, before - 1) << gun->typeName();
        r.seconds(1.0f);
    }
    EXPECT_EQ(r.count("Rocket(Clone)") + r.count("Explosion(Clone)"), 1) << "the rocket flies or has burst";
    r.seconds(2.0f);

    // The shovel, a grenade down the range.
    r.nextWeapon(6);
    ASSERT_NE(r.active<shovel>(), nullptr);
    EXPECT_EQ(r.ammoText(), "");
    r.aimAt({0, 4, 20});
    r.tap(Key::G);
    EXPECT_EQ(r.grenadeText(), "9");
    r.seconds(1.0f);
    EXPECT_EQ(r.count("Grenade(Clone)"), 1);
    r.seconds(2.5f);
    EXPECT_EQ(r.count("Grenade(Clone)"), 0) << "gone off";

    // Shotgun shells on the firing line: the shotgun is put away, so only its entry grows,
    // and it has them when it comes out.
    const int shells = r.inventory->reserveOf(2);
    r.aimAt({-1.5f, 1.6f, 10});
    r.hold(Key::W, 1.4f);
    EXPECT_EQ(r.inventory->reserveOf(2), shells + 12);

    // The crate just past the firing line, two blows of the shovel.
    const int crates = r.count("Crate");
    r.aimAt({-1.5f, 0.45f, 5});
    for (int blow = 0; blow < 3 && r.count("Crate") == crates; ++blow) {
        r.click();
        r.seconds(0.9f);
    }
    EXPECT_EQ(r.count("Crate"), crates - 1);
    EXPECT_EQ(r.count("Crate Debris(Clone)"), 1);

    r.nextWeapon(2);
    EXPECT_EQ(r.active<firearm>()->ammo, 30 + 12) << "the shells picked up while it was away";
    EXPECT_EQ(log.errorCount(), 0);
}
