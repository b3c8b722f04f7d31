#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"
#include "platform/fx/ParticleKeys.h"
#include "platform/render/ParticleDrawList.h"

namespace engine {

class ParticleRegistry;

// Local particles move with their object (a fire on a barrel that rolls); world particles are
// left where they were born (smoke behind a moving muzzle).
enum class ParticleSpace { Local, World };
std::span<const EnumName<ParticleSpace>> enumNames(ParticleSpace);

// What happens once the system has stopped and its last particle has died: nothing, the
// object is deactivated, or it is destroyed (an impact effect cleaning up after itself).
enum class ParticleStopAction { None, Disable, Destroy };
std::span<const EnumName<ParticleStopAction>> enumNames(ParticleStopAction);

struct Particle {
    Vec3 position{0};  // in the system's space
    Vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    float rotation = 0;  // radians
    float spin = 0;      // radians per second
    float seed = 0;
};

// Emits and moves camera-facing particles on scaled time: bursts and a steady rate over a
// cycle of `duration` seconds (once, or looping), each particle leaving along the object's
// forward (+Z) axis within a cone, from a disc of `radius`, with a random lifetime, speed,
// size and spin, then changing colour and size over its life under gravity and drag. The pool
// holds `maxParticles` and is sized when the component wakes, so playing allocates nothing;
// particles beyond the maximum are not born. The renderer draws them with their material.
class ParticleSystem : public Behaviour {
public:
    bool playOnAwake = true;
    bool looping = false;
    float duration = 1;
    int maxParticles = 100;
    bool emissionEnabled = true;
    float rateOverTime = 0;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    Vec2 startLifetime{1, 1};  // each start value is random between x and y
    Vec2 startSpeed{2, 2};
    Vec2 startSize{0.1f, 0.1f};
    Vec2 startRotation{0, 360};  // degrees
    Vec2 angularVelocity{0, 0};  // degrees per second
    Color startColor;
    float coneAngle = 25;  // degrees either side of the forward axis
    float radius = 0;
    std::vector<ColorKey> colorOverLifetime;  // times startColor
    std::vector<SizeKey> sizeOverLifetime;    // times the start size
    float gravityModifier = 0;  // times the world's 9.81 m/s² downward
    float drag = 0;             // fraction of the speed lost per second
    float stretch = 0;          // streak length in seconds of motion; 0 draws round quads
    ParticleSpace simulationSpace = ParticleSpace::Local;
    ParticleMaterial material;
    ParticleStopAction stopAction = ParticleStopAction::None;

    ParticleSystem();
    ~ParticleSystem() override;

    // Starts a cycle from its beginning (bursts at time 0 are born now); live particles stay.
    void play();
    // Ends emission; live particles finish their lives.
    void stop();
    // Removes every live particle at once.
    void clear();
    // `count` particles now, whether playing or not (a muzzle's smoke puff per shot).
    void emit(int count);
    // True while emitting or while particles are alive.
    bool isAlive() const { return playing_ || count_ > 0; }
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emissionEnabled; }
    int particleCount() const { return static_cast<int>(count_); }
    std::span<const Particle> particles() const { return {pool_.data(), count_}; }
    // The particle's colour and size now.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    // Advances the system by `seconds` (its update does this with the frame's scaled time).
    void simulate(float seconds);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void emitOne();
    void fireBursts(float from, float to, bool includeFrom);
    float draw(const Vec2& range);
    bool treeIsDone() const;
    void finish();

    std::vector<Particle> pool_;
    size_t count_ = 0;
    bool playing_ = false;
    bool finished_ = true;  // the stop action has run (or nothing has played)
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    std::uint32_t random_ = 1;
    ParticleRegistry* registry_ = nullptr;
    int registrySlot_ = -1;

    friend class ParticleRegistry;
};

}  // namespace engine
