#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class ParticleSystem;
class Runtime;

// The particle systems of one runtime that are active and enabled right now; they add and
// remove themselves, so drawing never searches the scenes. It also hands each new system its
// own random seed, in creation order, so a run replays exactly without touching the game's
// random source.
class ParticleRegistry {
public:
    // The runtime's registry, created on first use. Before each frame is drawn it attaches the
    // particle drawing to the runtime's renderer, whichever of the two came first.
    static ParticleRegistry& of(Runtime& runtime);

    explicit ParticleRegistry(Runtime& runtime);
    ~ParticleRegistry();
    ParticleRegistry(const ParticleRegistry&) = delete;
    ParticleRegistry& operator=(const ParticleRegistry&) = delete;

    const std::vector<ParticleSystem*>& systems() const { return systems_; }
    void add(ParticleSystem& system);
    void remove(ParticleSystem& system);
    std::uint32_t nextSeed();

private:
    Runtime& runtime_;
    int hook_ = 0;
    std::vector<ParticleSystem*> systems_;
    std::uint32_t seeds_ = 0x9e3779b9u;
};

}  // namespace engine
