#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Animator;
}

// A thrower's throw cycle, driven by its animation's events: idle asks for the next throw after
// a random delay, and the release lets the bottle go. Only one throw is pending at a time
// across all throwers of the scene.
class ReleaseBottle : public engine::Behaviour {
public:
    engine::ObjectRef ballScript;          // carries the thrower's BottleThrow
    engine::Vec2 NextTimeSpawn{2, 4};      // scene data: the least and the most delay, seconds
    std::vector<std::string> triggers;     // scene data: animator triggers that start a throw
    engine::Ref<engine::Animator> anim;

    static inline bool alreadyCallAnimation = false;

    // Animation events.
    void InIdle();
    void ThrowBottle();
    void CallAnimation();

protected:
    void awake() override;
    void start() override;
};
