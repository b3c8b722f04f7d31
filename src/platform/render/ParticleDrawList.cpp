/*
 * Supplies the text names of the particle shape and blend values. The unnamed enum parameter only
 * selects the overload, and each table is static so that the returned span stays valid after the
 * call.
 */
#include "platform/render/ParticleDrawList.h"

#include <array>

namespace engine {

std::span<const EnumName<ParticleShape>> enumNames(ParticleShape) {
    static constexpr std::array<EnumName<ParticleShape>, 5> names{{
        {"Soft", ParticleShape::Soft},
        {"Smoke", ParticleShape::Smoke},
        {"Spark", ParticleShape::Spark},
        {"Shard", ParticleShape::Shard},
        {"Flash", ParticleShape::Flash},
    }};
    return names;
}

std::span<const EnumName<ParticleBlend>> enumNames(ParticleBlend) {
    static constexpr std::array<EnumName<ParticleBlend>, 2> names{{
        {"Alpha", ParticleBlend::Alpha},
        {"Additive", ParticleBlend::Additive},
    }};
    return names;
}

}  // namespace engine
