/*
 * Offers a scene's light and fog values to the renderer for as long as the component is enabled.
 * Enabling keeps a pointer to the runtime's registry and joins its settings list; disabling leaves
 * the list and clears the pointer. environment() copies the current fields out, so a change to a
 * field shows in the next lighting gathered from it.
 */
#include "platform/render/RenderSettings.h"

#include <array>

#include "engine/Registration.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

std::span<const EnumName<FogMode>> enumNames(FogMode) {
    // Static, because the returned span only points at the array.
    static constexpr std::array<EnumName<FogMode>, 3> names{{
        {"Linear", FogMode::Linear},
        {"Exponential", FogMode::Exponential},
        {"ExponentialSquared", FogMode::ExponentialSquared},
    }};
    return names;
}

RenderSettings::~RenderSettings() {
    // Still set only when destruction comes without onDisable first.
    if (registry_) registry_->remove(*this);
}

void RenderSettings::onEnable() {
    registry_ = &RenderRegistry::of(runtime());
    registry_->add(*this);
}

void RenderSettings::onDisable() {
    if (registry_) registry_->remove(*this);
    registry_ = nullptr;
}

RenderEnvironment RenderSettings::environment() const {
    // Filled by position: the order must match RenderEnvironment's declaration, and two swapped
    // colours would still compile.
    return RenderEnvironment{ambientLight, skyColor,  horizonColor,     groundColor,    fog,
                             fogColor,     fogMode,   fogStartDistance, fogEndDistance, fogDensity};
}

STEADY_REGISTER(RenderSettings) {
    r.field("ambientLight", &RenderSettings::ambientLight)
        .field("skyColor", &RenderSettings::skyColor)
        .field("horizonColor", &RenderSettings::horizonColor)
        .field("groundColor", &RenderSettings::groundColor)
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogMode", &RenderSettings::fogMode)
        .field("fogStartDistance", &RenderSettings::fogStartDistance)
        .field("fogEndDistance", &RenderSettings::fogEndDistance)
        .field("fogDensity", &RenderSettings::fogDensity);
}

}  // namespace engine
