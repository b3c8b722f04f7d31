#include "platform/anim/Animator.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"

namespace engine {

void Animator::prepare() {
    // Repeat calls with the same controller leave values and state alone. A different one starts
    // over, because the old values and state number are indices into the old controller's lists.
    if (controller == prepared_) return;
    prepared_ = controller;
    values_.clear();
    state_ = -1;
    playback_.stop();
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters) values_.push_back(p.defaultValue);
    if (!controller->states.empty()) enter(controller->defaultState, 0);
}

// Gives the parameter's slot, or null for an unknown name, which setters ignore and getters read
// as zero or false. The pointer holds only until prepare refills the list, so callers use it at
// once.
float* Animator::value(std::string_view name) const {
    const_cast<Animator*>(this)->prepare();
    const int index = controller ? controller->findParameter(name) : -1;
    if (index >= 0) return &values_[static_cast<std::size_t>(index)];
    for (const std::string& n : unknownNames_)
        if (n == name) return nullptr;
    unknownNames_.emplace_back(name);
    Log::warning("Parameter '" + std::string(name) + "' does not exist on the animator of '" + gameObject().name() + "'");
    return nullptr;
}

void Animator::setInteger(std::string_view name, int v) {
    if (float* slot = value(name)) *slot = static_cast<float>(v);
}
int Animator::getInteger(std::string_view name) const {
    const float* slot = value(name);
    // Rounds to the nearest whole number: 2.6 set as a float reads as 3, not 2.
    return slot ? static_cast<int>(std::lround(*slot)) : 0;
}
void Animator::setFloat(std::string_view name, float v) {
    if (float* slot = value(name)) *slot = v;
}
float Animator::getFloat(std::string_view name) const {
    const float* slot = value(name);
    return slot ? *slot : 0;
}
void Animator::setBool(std::string_view name, bool v) {
    if (float* slot = value(name)) *slot = v ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
    const float* slot = value(name);
    return slot && *slot != 0;
}
void Animator::setTrigger(std::string_view name) { setBool(name, true); }
void Animator::resetTrigger(std::string_view name) { setBool(name, false); }

bool Animator::hasState(std::string_view stateName) const { return controller && controller->findState(stateName) >= 0; }

void Animator::play(std::string_view stateName, float normalizedTime) {
    prepare();
    const int state = controller ? controller->findState(stateName) : -1;
    if (state < 0) {
        Log::warning("Animator of '" + gameObject().name() + "' has no state '" + std::string(stateName) + "'");
        return;
    }
    enter(state, normalizedTime);
}

void Animator::enter(int state, float normalizedTime, float blendSeconds) {
    state_ = state;
    const AnimatorState& s = controller->states[static_cast<std::size_t>(state)];
    if (s.clip) {
        playback_.start(s.clip, gameObject(), normalizedTime * std::max(s.clip->length, 1e-4f), blendSeconds);
        stateTime_ = playback_.time();
    } else {
        playback_.stop();
        stateTime_ = normalizedTime;
    }
}

AnimatorStateInfo Animator::getCurrentStateInfo() const {
    AnimatorStateInfo info;
    // When the controller field was changed but prepare has not run yet, state_ still counts in
    // the old controller's list and could be out of range in the new one, so the info stays empty.
    if (!controller || state_ < 0 || controller != prepared_) return info;
    const AnimatorState& s = controller->states[static_cast<std::size_t>(state_)];
    info.name = s.name;
    if (s.clip) {
        info.length = playback_.length();
        info.normalizedTime = playback_.normalizedTime();
        info.loop = s.clip->wrapMode == WrapMode::Loop;
    } else {
        info.length = 1;
        info.normalizedTime = static_cast<float>(stateTime_);
    }
    return info;
}

bool Animator::holds(const AnimatorTransition& t) const {
    // With an exit time of 0.9, a 1.2 second clip must have played 1.08 seconds. Normalised time
    // keeps growing over loops, so once reached this stays true until a state is entered again.
    if (t.hasExitTime && getCurrentStateInfo().normalizedTime < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values_[static_cast<std::size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v != 0; break;
            case ConditionMode::IfNot: ok = v == 0; break;
            case ConditionMode::Greater: ok = v > c.threshold; break;
            case ConditionMode::Less: ok = v < c.threshold; break;
            case ConditionMode::Equals: ok = v == c.threshold; break;
            case ConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::takeTransition() {
    // Transitions from any state come first, then the current state's, each in data order.
    for (const bool fromAny : {true, false})
        for (const AnimatorTransition& t : controller->transitions) {
            if (fromAny ? t.from != AnimatorTransition::kAnyState : t.from != state_) continue;
            if (fromAny && t.to == state_ && !t.canTransitionToSelf) continue;
            if (!holds(t)) continue;
            for (const AnimatorCondition& c : t.conditions)
                if (controller->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
                    values_[static_cast<std::size_t>(c.parameter)] = 0;
            enter(t.to, t.offset, t.duration);
            return true;
        }
    return false;
}

void Animator::onEnable() { prepare(); }

void Animator::update() {
    prepare();
    if (state_ < 0) return;
    // Exit times are judged on the time the previous update reached. The state is read after this
    // call, so one entered just now already moves on in this frame, at its own speed.
    takeTransition();
    const AnimatorState& s = controller->states[static_cast<std::size_t>(state_)];
    const float dt = time().deltaTime() * speed * s.speed;
    // Event handlers run inside advance and may call play, so the step is worked out beforehand
    // and the state is not read again afterwards.
    if (playback_.active()) playback_.advance(dt);
    else stateTime_ += dt;
}

STEADY_REGISTER(Animator) {
    r.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .method("PrepareForPlay", &Animator::PrepareForPlay);
}

}  // namespace engine
