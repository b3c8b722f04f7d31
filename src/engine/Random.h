#pragma once
#include <cstdint>
#include <random>

#include "engine/Math.h"

namespace engine {

// The one random source of the game. Seeded from the command line or by a test, so a run can
// be replayed exactly.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}

    void seed(std::uint32_t seed) { engine_.seed(seed); }

    // [minInclusive, maxExclusive); returns min when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // [min, max] inclusive at both ends.
    float range(float min, float max);
    // [0, 1]
    float value();
    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();
    Vec3 onUnitSphere();

private:
    std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }
    std::mt19937 engine_;
};

}  // namespace engine
