#pragma once
#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioRolloff.h"

namespace engine {

class AudioMixer;

// A sound player on an object. `Play` starts `clip` on the source's own voice (restarting it);
// `PlayOneShot` lays a clip over whatever plays, on a voice of its own. Every voice follows the
// object and the source's current volume, pitch and mute each frame. `spatialBlend` 0 is heard
// evenly at full level (UI, music), 1 is placed and faded by distance; values between blend
// the two. Disabling or destroying the source stops its sounds.
class AudioSource : public Behaviour {
public:
    AssetRef<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` each time the source is enabled
    bool mute = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    int priority = 128;  // 0 matters most, 256 least (see AudioMixer)
    float dopplerLevel = 1;  // kept for scene data; sources carry no velocity, so nothing shifts

    ~AudioSource() override;

    void Play();
    void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
    void Stop();
    // True while the source's own clip or any of its one-shots still sounds.
    bool isPlaying() const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    AudioMixer& mixer();
    AudioMixer* mixer_ = nullptr;
};

}  // namespace engine
