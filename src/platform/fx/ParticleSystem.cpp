/*
 * Simulates one particle system in a pool whose first count_ entries are the live particles, in no
 * lasting order. awake() sorts the key tracks, sizes the pool and takes a seed, and until then the
 * pool is empty and nothing can be born. onEnable() joins the registry the renderer reads from,
 * and onDisable() leaves it. Each simulate() step ages and moves the living first, then emits from
 * the rate and the bursts, and last runs the stop action once nothing plays or lives.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/fx/ParticleRegistry.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.28318531f;
constexpr int kPoolLimit = 100000;  // one system's pool; more is a data mistake

}  // namespace

// The table is static, so the returned span stays valid after the call.
std::span<const EnumName<ParticleSpace>> enumNames(ParticleSpace) {
    static constexpr std::array<EnumName<ParticleSpace>, 2> names{{
        {"Local", ParticleSpace::Local},
        {"World", ParticleSpace::World},
    }};
    return names;
}

std::span<const EnumName<ParticleStopAction>> enumNames(ParticleStopAction) {
    static constexpr std::array<EnumName<ParticleStopAction>, 3> names{{
        {"None", ParticleStopAction::None},
        {"Disable", ParticleStopAction::Disable},
        {"Destroy", ParticleStopAction::Destroy},
    }};
    return names;
}

// The pool's room is taken when the scene is built: effects under inactive props wake only when
// the prop breaks, in play, where sizing the pool must not allocate.
ParticleSystem::ParticleSystem() { pool_.reserve(static_cast<std::size_t>(maxParticles)); }

ParticleSystem::~ParticleSystem() {
    // A registry still holding this system would be left with a dangling pointer; after
    // onDisable() there is nothing to undo.
    if (registry_) registry_->remove(*this);
}

void ParticleSystem::awake() {
    // The key lookup takes the first key later than the particle's life, so it needs time order.
    // Keys changed after this point must be kept in order by whoever changes them.
    std::sort(colorOverLifetime.begin(), colorOverLifetime.end(), [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
    std::sort(sizeOverLifetime.begin(), sizeOverLifetime.end(), [](const SizeKey& a, const SizeKey& b) { return a.time < b.time; });
    if (maxParticles > kPoolLimit) {
        Log::warning("ParticleSystem on " + gameObject().name() + ": maxParticles " + std::to_string(maxParticles) +
                     " is more than " + std::to_string(kPoolLimit) + "; the pool holds " + std::to_string(kPoolLimit));
        maxParticles = kPoolLimit;
    }
    pool_.resize(static_cast<size_t>(std::max(maxParticles, 0)));
    random_ = ParticleRegistry::of(runtime()).nextSeed();
}

void ParticleSystem::onEnable() {
    registry_ = &ParticleRegistry::of(runtime());
    registry_->add(*this);
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    playing_ = false;
    count_ = 0;
    // Counts as finished, so dropping the particles here does not set off the stop action later.
    finished_ = true;
    if (registry_) registry_->remove(*this);
    registry_ = nullptr;
}

void ParticleSystem::update() { simulate(time().deltaTime()); }

void ParticleSystem::play() {
    playing_ = true;
    finished_ = false;
    cycleTime_ = 0;
    rateCarry_ = 0;
    // The range from 0 to 0 with its start included fires just the bursts at time 0. The next step
    // leaves its own start out, so they are not born twice.
    if (emissionEnabled) fireBursts(0, 0, true);
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { count_ = 0; }

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count && count_ < pool_.size(); ++i) emitOne();
    // Also arms the stop action for a system that is only fed by emit() and never played.
    if (count > 0) finished_ = false;
}

Color ParticleSystem::colorOf(const Particle& p) const {
    // Lifetimes are at least 0.001, so the division is sound, and a living particle's ratio stays
    // below 1.
    const Color k = colorAt(colorOverLifetime, p.age / p.lifetime);
    return Color{startColor.r * k.r, startColor.g * k.g, startColor.b * k.b, startColor.a * k.a};
}

float ParticleSystem::sizeOf(const Particle& p) const { return p.size * sizeAt(sizeOverLifetime, p.age / p.lifetime); }

float ParticleSystem::draw(const Vec2& range) {
    // xorshift32: each system has its own stream, so effects never shift the game's draws.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, which gives 0 up to but not including 1. A unit of 0.25
    // on the range 2 to 4 yields 2.5.
    const float unit = static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
    return range.x + (range.y - range.x) * unit;
}

// Needs a free slot, which emit() checks. Every field is written because the slot may hold a dead
// particle's values. The order of the draws is part of a replay: moving one changes what the same
// seed produces.
void ParticleSystem::emitOne() {
    Particle& p = pool_[count_++];
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap. A
    // cone angle of 90 and a draw of 0.5 give cosTheta 0.5, which is 60 degrees.
    const float cosTheta = 1 - draw({0, 1}) * (1 - std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f))));
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = draw({0, kTwoPi});
    const Vec3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    // The square root keeps the disc evenly filled: a quarter of its area lies within half the
    // radius, and a draw of 0.25 gives exactly that half.
    const float r = radius * std::sqrt(draw({0, 1}));
    const float psi = draw({0, kTwoPi});
    const Vec3 offset(r * std::cos(psi), r * std::sin(psi), 0);
    const float speed = draw(startSpeed);
    // World particles take the object's transform once, at birth; local ones stay in its space and
    // are transformed when drawn.
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform().transformPoint(offset);
        p.velocity = transform().transformDirection(direction) * speed;
    } else {
        p.position = offset;
        p.velocity = direction * speed;
    }
    p.age = 0;
    p.lifetime = std::max(draw(startLifetime), 0.001f);
    p.size = std::max(draw(startSize), 0.0f);
    p.rotation = glm::radians(draw(startRotation));
    p.spin = glm::radians(draw(angularVelocity));
    p.seed = draw({0, 0.999f});
}

// Bursts whose time lies in (from, to], or [from, to] when `includeFrom`.
void ParticleSystem::fireBursts(float from, float to, bool includeFrom) {
    for (const ParticleBurst& burst : bursts)
        if ((includeFrom ? burst.time >= from : burst.time > from) && burst.time <= to) emit(burst.count);
}

void ParticleSystem::simulate(float seconds) {
    // With time stopped nothing happens at all, the stop action included.
    if (seconds <= 0) return;
    Vec3 gravity(0, -kGravity * gravityModifier, 0);
    // Local velocities are in the object's axes, so world-down is turned into them to keep a
    // tilted object's particles falling straight down.
    if (simulationSpace == ParticleSpace::Local) gravity = transform().inverseTransformDirection(gravity);
    // A drag of 2 over 0.1 s keeps 0.8 of the velocity; the floor at 0 stops a long step from
    // reversing the motion.
    const float keep = std::max(0.0f, 1 - drag * seconds);
    for (size_t i = 0; i < count_;) {
        Particle& p = pool_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last living particle fills the gap. `i` stays put so that the moved particle is
            // aged and moved in this step too.
            p = pool_[--count_];
            continue;
        }
        p.velocity = (p.velocity + gravity * seconds) * keep;
        p.position += p.velocity * seconds;
        p.rotation += p.spin * seconds;
        ++i;
    }

    if (playing_) {
        if (emissionEnabled && rateOverTime > 0) {
            // The fraction carries over: 25 per second in steps of 0.1 s gives 2.5, so 2 are born
            // and 0.5 waits, then 3 in the next step.
            rateCarry_ += rateOverTime * seconds;
            const float whole = std::floor(rateCarry_);
            rateCarry_ -= whole;
            // Capped before the cast, as a float too large for int has no defined result; more
            // than the pool holds could not be born anyway.
            emit(static_cast<int>(std::min(whole, static_cast<float>(pool_.size()))));
        }
        const float from = cycleTime_;
        float to = from + seconds;
        if (to < duration) {
            if (emissionEnabled) fireBursts(from, to, false);
        } else {
            // A step across the end is split in two. With duration 1, from 0.9 and a step of 0.3,
            // this fires (0.9, 1], and a looping system then fires [0, 0.2] of the new cycle.
            if (emissionEnabled) fireBursts(from, duration, false);
            if (looping && duration > 0) {
                to = std::fmod(to - duration, duration);
                if (emissionEnabled) fireBursts(0, to, true);
            } else {
                playing_ = false;
                to = duration;
            }
        }
        cycleTime_ = to;
    }
    // finished_ keeps the stop action from running again on every later step.
    if (!finished_ && !isAlive()) finish();
}

bool ParticleSystem::treeIsDone() const {
    // The lambda receives itself as `self` in order to recurse. Inactive children are skipped with
    // everything below them, since they would never finish.
    auto busy = [](const Transform& t, auto& self) -> bool {
        for (const Transform* child : t.children()) {
            if (!child->gameObject().activeInHierarchy()) continue;
            if (const auto* system = child->gameObject().getComponent<ParticleSystem>(); system && system->isAlive()) return true;
            if (self(*child, self)) return true;
        }
        return false;
    };
    return !busy(transform(), busy);
}

void ParticleSystem::finish() {
    switch (stopAction) {
        case ParticleStopAction::None: finished_ = true; break;
        case ParticleStopAction::Disable:
            finished_ = true;
            gameObject().setActive(false);
            break;
        // Leaving early keeps finished_ false, so each later step asks again until the children
        // are done.
        case ParticleStopAction::Destroy:
            // An effect made of several systems goes as a whole, once all of them are done.
            if (!treeIsDone()) return;
            finished_ = true;
            runtime().destroy(gameObject());
            break;
    }
}

STEADY_REGISTER(ParticleSystem) {
    r.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("angularVelocity", &ParticleSystem::angularVelocity)
        .field("startColor", &ParticleSystem::startColor)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("radius", &ParticleSystem::radius)
        .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("drag", &ParticleSystem::drag)
        .field("stretch", &ParticleSystem::stretch)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("material", &ParticleSystem::material)
        .field("stopAction", &ParticleSystem::stopAction)
        .method("Play", &ParticleSystem::play)
        .method("Stop", &ParticleSystem::stop)
        .method("Clear", &ParticleSystem::clear)
        .method("Emit", &ParticleSystem::emit);
}

}  // namespace engine
