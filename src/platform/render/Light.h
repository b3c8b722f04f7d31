#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

class RenderRegistry;

// The sun: a directional light shining along its object's forward (+Z) axis. When a scene has
// several, the brightest one lights it.
class Light : public Behaviour {
public:
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;

    ~Light() override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    RenderRegistry* registry_ = nullptr;
};

}  // namespace engine
