/*
 * Sets off an explosionForce and checks what it does to nearby bodies, to damage receivers and to
 * its audio source. The blast is built on an inactive object and activated last, so its sounds and
 * rotation are in place before it starts. The first test needs a full level, because it also
 * checks the target count and the prop list; the two sound tests need only a bare runtime.
 * Received damage is summed in DamageProbe, which the test reads after the blast.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Log.h"
#include "level/LevelsController.h"
#include "engine/Registration.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "props/PropsFixture.h"
#include "props/destruction.h"
#include "props/explosionForce.h"

using props_test::PropsFixture;
using level_test::WaveSetup;

// Records the damage messages an object receives.
class DamageProbe : public engine::Behaviour {
public:
    float taken = 0;
    int hits = 0;
    void Damage(float amount) {
        taken += amount;
        ++hits;
    }
};

// Makes Damage reachable by name, since explosionForce has no knowledge of a class local to this
// test.
STEADY_REGISTER(DamageProbe) { r.method("Damage", &DamageProbe::Damage); }

namespace {

engine::AssetRef<engine::AudioClip> clip(const std::string& name) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->samples.assign(4410, 1000);
    return c;
}

explosionForce& explode(engine::Runtime& runtime, engine::Vec3 at, std::vector<std::string> sounds = {"a", "b", "c"}) {
    engine::GameObject& o = runtime.createObject("Explosion");
    o.setActive(false);
    o.transform().setPosition(at);
    auto& myaudio = o.addComponent<engine::AudioSource>();
    myaudio.playOnAwake = false;
    auto& blast = o.addComponent<explosionForce>();
    for (const auto& name : sounds) blast.explodeSounds.push_back(clip(name));
    // A pitch of -90 degrees turns the forward axis from +Z to +Y, which the first test checks.
    blast.myrotation = {-90, 0, 0};
    o.setActive(true);
    return blast;
}

TEST(Explosion, PushesBodiesAndSendsDamageUpwardsButBreaksNoProp) {
    PropsFixture level(WaveSetup{.targets = 2});
    level.load();
    engine::GameObject& bottle = level.place("props/bottle", {0.5f, 1, 10});
    level.start();
    level.seconds(0.5f);

    engine::GameObject& soldier = level.runtime().createObject("Soldier");
    auto& probe = soldier.addComponent<DamageProbe>();
    // The collider goes on the child while the probe sits on the parent, so damage arrives only if
    // it climbs the hierarchy.
    engine::GameObject& arm = level.runtime().createObject("Arm", &soldier.transform());
    arm.setActive(false);
    // The arm is 1 m from the blast at the same height and depth, so the push runs along -X alone.
    // With gravity off nothing else moves it.
    arm.transform().setPosition({-1, 1.2f, 10});
    arm.addComponent<engine::SphereCollider>().radius = 0.2f;
    auto& armBody = arm.addComponent<engine::Rigidbody>();
    armBody.useGravity = false;
    arm.setActive(true);
    level.frames(1);

    explosionForce& blast = explode(level.runtime(), {0, 1.2f, 10});
    EXPECT_NEAR(glm::dot(blast.transform().forward(), engine::Vec3(0, 1, 0)), 1, 1e-4) << "turned to myrotation";
    level.frames(2);
    EXPECT_LT(armBody.velocity().x, -0.5f) << "pushed away from the blast";
    EXPECT_GT(glm::length(bottle.getComponent<engine::Rigidbody>()->velocity()), 0.5f);
    EXPECT_EQ(probe.taken, 150);
    EXPECT_EQ(probe.hits, 1);
    EXPECT_FALSE(bottle.getComponent<destruction>()->isBroken());
    EXPECT_EQ(level.controller().wavesEnemy, 2);
    EXPECT_EQ(level.listed(Constants::ItemId::bottle), 1);

    // The Ref turns empty once the object is destroyed, so it can still be tested when the blast
    // reference no longer can.
    engine::Ref<engine::GameObject> gone(blast.gameObject());
    level.seconds(5.1f);
    EXPECT_FALSE(gone);
}

TEST(Explosion, PlaysOneOfItsSoundsButNeverTheFirst) {
    engine::Runtime runtime;
    std::set<std::string> played;
    // Sixty draws make it practically certain that both eligible sounds come up.
    for (int i = 0; i < 60; ++i) {
        explosionForce& blast = explode(runtime, {0, 0, 0});
        played.insert(blast.playingSound()->name);
        EXPECT_GE(blast.pitch(), 0.9f);
        EXPECT_LE(blast.pitch(), 1.0f);
        const auto* myaudio = blast.getComponent<engine::AudioSource>();
        EXPECT_TRUE(myaudio->isPlaying());
        EXPECT_EQ(myaudio->clip, blast.playingSound());
        EXPECT_EQ(myaudio->pitch, blast.pitch());
    }
    EXPECT_EQ(played, (std::set<std::string>{"b", "c"}));
}

TEST(Explosion, WithFewerThanTwoSoundsItStaysSilentAndSaysSo) {
    engine::LogCapture log;
    engine::Runtime runtime;
    explosionForce& blast = explode(runtime, {0, 0, 0}, {"only"});
    EXPECT_FALSE(blast.playingSound());
    EXPECT_FALSE(blast.getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("explosionForce on 'Explosion' needs at least two explodeSounds"));
}

}  // namespace
