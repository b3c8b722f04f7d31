#pragma once
#include "engine/Behaviour.h"

namespace engine {

class AudioMixer;

// The ears of the scene, normally on the main camera: positional sounds are heard from its
// object's position and facing. The most recently enabled listener hears; with none, sounds are
// heard from the world's origin facing +Z. While the app is paused (in the background on a phone)
// every sound holds where it is.
class AudioListener : public Behaviour {
public:
    ~AudioListener() override;

protected:
    void onEnable() override;
    void onDisable() override;
    void onApplicationPause(bool paused) override;

private:
    AudioMixer* mixer_ = nullptr;
};

}  // namespace engine
