#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayback.h"

namespace engine {

struct AnimatorStateInfo {
    std::string_view name;  // valid while the animator's controller lives
    float normalizedTime = 0;  // past 1 once the clip has played through (counts loops)
    float length = 0;          // seconds
    bool loop = false;

    bool isName(std::string_view stateName) const { return name == stateName; }
};

// Runs a controller's state machine on its object, on scaled time: parameters set from code
// choose the transitions, the current state's clip moves the object's children and fires its
// events into the object's behaviours. Disabled, it holds its pose and its state.
class Animator : public Behaviour {
public:
    AssetRef<AnimatorController> controller;
    float speed = 1;

    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    // A trigger stays set until a transition uses it.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // Sets up the controller's parameters and default state, as enabling does; a level calls it
    // at load for animators that wake only in play.
    void PrepareForPlay() { prepare(); }

    // Jumps to a state at once.
    void play(std::string_view stateName, float normalizedTime = 0);
    AnimatorStateInfo getCurrentStateInfo() const;
    bool hasState(std::string_view stateName) const;

protected:
    void onEnable() override;
    void update() override;

private:
    void prepare();
    float* value(std::string_view name) const;
    void enter(int state, float normalizedTime, float blendSeconds = 0);
    bool holds(const AnimatorTransition& t) const;
    bool takeTransition();

    AssetRef<AnimatorController> prepared_;  // the controller the values belong to
    mutable std::vector<float> values_;
    mutable std::vector<std::string> unknownNames_;  // each reported once
    int state_ = -1;
    ClipPlayback playback_;
    double stateTime_ = 0;  // for states without a clip
};

}  // namespace engine
