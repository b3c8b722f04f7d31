#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/FieldCodec.h"
#include "engine/Math.h"

namespace engine {

// The soft shape a particle quad shows; drawn by the fragment shader, no textures.
enum class ParticleShape {
    Soft,   // a round blob fading to its rim: glow, fire, dust
    Smoke,  // a ragged, lumpy puff
    Spark,  // a hot streak with a bright core, best stretched along its motion
    Shard,  // a hard-edged splinter or flake that glints as it turns
    Flash,  // a star-shaped burst: muzzle flashes
};
std::span<const EnumName<ParticleShape>> enumNames(ParticleShape);

// Alpha lays see-through colour over the scene (smoke, dust, splinters); Additive adds light
// to it (fire, sparks, flashes) and needs no order.
enum class ParticleBlend { Alpha, Additive };
std::span<const EnumName<ParticleBlend>> enumNames(ParticleBlend);

// How a particle system's quads look; every particle of one material, from any number of
// systems, goes into one draw.
struct ParticleMaterial {
    ParticleShape shape = ParticleShape::Soft;
    ParticleBlend blend = ParticleBlend::Alpha;

    static void describe(FieldList<ParticleMaterial>& f) { f.field("shape", &ParticleMaterial::shape).field("blend", &ParticleMaterial::blend); }
    friend bool operator==(const ParticleMaterial&, const ParticleMaterial&) = default;
    // Alpha materials first (they sort far to near), then the additive ones.
    int order() const { return static_cast<int>(blend) * 16 + static_cast<int>(shape); }
};

namespace render {

// One camera-facing quad as the GPU reads it: world centre and size (metres), colour (sRGB,
// alpha), the streak vector (world metres the quad trails behind its centre, zero for a round
// quad) with the quad's spin in radians, and a fixed value in [0, 1) that varies its shape.
struct ParticleInstance {
    Vec4 centerSize{0, 0, 0, 0.1f};
    Vec4 color{1};
    Vec4 streakSpin{0};
    float seed = 0;
};
static_assert(sizeof(ParticleInstance) == 13 * sizeof(float), "particle instances must be tightly packed");

// A run of instances of one material, drawn with one call.
struct ParticleBatch {
    ParticleMaterial material;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

// What one camera draws of the particles this frame. Its storage is kept between frames.
struct ParticleDrawList {
    std::vector<ParticleInstance> instances;
    std::vector<ParticleBatch> batches;

    void clear() {
        instances.clear();
        batches.clear();
    }
};

}  // namespace render
}  // namespace engine
