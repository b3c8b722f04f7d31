#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayback.h"

namespace engine {

// Plays named clips on its object, one at a time, on scaled time: a weapon's fire and reload
// animations, a lamp swinging as it breaks. The default clip plays by itself each time the
// component is enabled when `playAutomatically` is set.
class Animation : public Behaviour {
public:
    AssetRef<AnimationClip> clip;  // the default clip
    std::vector<AssetRef<AnimationClip>> clips;
    bool playAutomatically = true;
    float speed = 1;  // for every clip, times its own speed

    // Starts the clip from its beginning, stopping whatever played; false for an unknown name.
    bool play();
    bool play(std::string_view name);
    // Plays a clip, adding it to the component first if it is new.
    bool play(const AssetRef<AnimationClip>& clip);
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;

    void addClip(AssetRef<AnimationClip> clip);
    const AnimationClip* getClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(clips.size()); }
    // A clip's own speed, remembered across plays.
    void setSpeed(std::string_view name, float speed);
    float clipSpeed(std::string_view name) const;
    // The playing clip's time in seconds, 0 when nothing plays.
    float playingTime() const { return playback_.time(); }

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    AssetRef<AnimationClip> find(std::string_view name) const;

    ClipPlayback playback_;
    std::vector<std::pair<std::string, float>> speeds_;
};

}  // namespace engine
