#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::ui {
class Text;
}

// A wave's banner. It sits in the wave's content, so activating the wave shows the wave's
// message, restarts the banner's animation and hides the previous wave's content.
class TextForNextWave : public engine::Behaviour {
public:
    engine::ObjectRef lastWaveobj;
    engine::Ref<engine::ui::Text> waveText;  // its parent object is the banner
    std::string waveMessage;
    bool isfirstwave = false;

    void Animate();
    // Called by the level at load: makes room in the banner for this wave's message.
    void PrepareForPlay();

protected:
    void onEnable() override;

private:
    bool restarting_ = false;
};
