#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/FieldCodec.h"
#include "platform/audio/AudioClip.h"

namespace engine {
class Collider;
}

// An explosion where it is created: it pushes the rigid bodies around it away, sends "Damage"
// to what it reaches, plays one of its sounds on its own audio source and removes itself after
// `waitTime`. It breaks no prop.
class explosionForce : public engine::Behaviour {
public:
    float radius = 5;
    float power = 200;
    float waitTime = 5;
    float damage = 150;
    std::vector<engine::AssetRef<engine::AudioClip>> explodeSounds;  // the first is never played
    engine::Vec3 myrotation{0};

    static constexpr float upwardsModifier = 3;

    // The clip chosen at creation and its pitch; empty when there was none to choose.
    const engine::AssetRef<engine::AudioClip>& playingSound() const { return playing_; }
    float pitch() const { return pitch_; }

protected:
    void awake() override;

private:
    void chooseSound();
    void blast();

    engine::AssetRef<engine::AudioClip> playing_;
    float pitch_ = 1;
    std::vector<engine::Collider*> reached_;
};
