#pragma once
#include <span>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"

namespace engine {

class RenderRegistry;

enum class FogMode { Linear, Exponential, ExponentialSquared };
std::span<const EnumName<FogMode>> enumNames(FogMode);

// A scene's light and air, as plain values.
struct RenderEnvironment {
    Color ambientLight{0.40f, 0.43f, 0.50f, 1};
    Color skyColor{0.30f, 0.50f, 0.80f, 1};      // straight up
    Color horizonColor{0.74f, 0.80f, 0.88f, 1};
    Color groundColor{0.33f, 0.31f, 0.28f, 1};   // below the horizon
    bool fog = false;
    Color fogColor{0.70f, 0.75f, 0.80f, 1};
    FogMode fogMode = FogMode::Linear;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    float fogDensity = 0.01f;
};

// The scene-level render settings: ambient light, sky colours and distance fog. The first one
// enabled in the loaded scenes applies; without one the defaults above do.
class RenderSettings : public Behaviour {
public:
    Color ambientLight = RenderEnvironment{}.ambientLight;
    Color skyColor = RenderEnvironment{}.skyColor;
    Color horizonColor = RenderEnvironment{}.horizonColor;
    Color groundColor = RenderEnvironment{}.groundColor;
    bool fog = RenderEnvironment{}.fog;
    Color fogColor = RenderEnvironment{}.fogColor;
    FogMode fogMode = RenderEnvironment{}.fogMode;
    float fogStartDistance = RenderEnvironment{}.fogStartDistance;
    float fogEndDistance = RenderEnvironment{}.fogEndDistance;
    float fogDensity = RenderEnvironment{}.fogDensity;

    ~RenderSettings() override;

    RenderEnvironment environment() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    RenderRegistry* registry_ = nullptr;
};

}  // namespace engine
