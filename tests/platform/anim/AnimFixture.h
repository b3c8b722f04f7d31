/*
 * Gives the animation tests a common time step, a clip builder, a recorder for clip events and a
 * fixture with its own runtime. Clips reach the recorder's methods by name, and each call is added
 * to one list, so tests can compare order and number.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Behaviour.h"
#include "engine/Runtime.h"
#include "platform/anim/AnimationClip.h"

namespace anim_test {

constexpr float kStep = 0.02f;

// Answers the event names the tests' clips use and writes each call down with the clip time.
class EventLog : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    // Called after the hit has been recorded; may be left empty.
    std::function<void()> onHit;

    void Hit() {
        calls.push_back("Hit");
        if (onHit) onHit();
    }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    void InIdle() { calls.push_back("InIdle"); }
    void PickUpBottle() { calls.push_back("PickUpBottle"); }
    void ThrowBottle() { calls.push_back("ThrowBottle"); }

    int count(const std::string& call) const {
        int n = 0;
        // Compares whole entries, so "Count" does not match "Count 3".
        for (const std::string& c : calls) n += c == call;
        return n;
    }
};

inline std::shared_ptr<engine::AnimationClip> makeClip(std::string name, float length, engine::WrapMode wrap) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->wrapMode = wrap;
    return clip;
}

class AnimTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    // The added half rounds to the nearest whole step: 0.6 s becomes 30 steps even if the division
    // gives slightly less than 30.
    void run(float seconds) { runtime.advance(static_cast<int>(seconds / kStep + 0.5f), kStep); }
};

}  // namespace anim_test
