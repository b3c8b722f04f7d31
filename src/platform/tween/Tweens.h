#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "platform/tween/Ease.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace engine::tween {

enum class Loop {
    Once,      // start to end, then done
    PingPong,  // start to end and back, for as long as its object exists
};

struct TweenSettings {
    float duration = 1;  // seconds of one pass
    float delay = 0;     // seconds before it begins
    Ease ease = Ease::linear;
    Loop loop = Loop::Once;
};

// The runtime's running tweens, stepped once a frame in FramePhase::Tweens on unscaled time, so
// a menu animates while the game is paused. A tween belongs to a scene object and ends with it;
// hiding the object does not stop it. Stepping allocates nothing: a tween's callback is stored
// when it starts.
class Tweens {
public:
    // Called with the eased factor: 0 at the start value, 1 at the end (beyond for overshooting
    // curves).
    using Apply = std::function<void(float)>;

    explicit Tweens(Runtime& runtime);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The runtime's tweens, installed on first use.
    static Tweens& of(Runtime& runtime);

    // Applies the start at once (after the delay, the first step does); returns an id.
    int start(GameObject& owner, const TweenSettings& settings, Apply apply);
    void stop(int id);
    bool running(int id) const;
    int count() const { return static_cast<int>(active_.size()); }

    void step(float seconds);

private:
    struct Active {
        int id = 0;
        Ref<GameObject> owner;
        TweenSettings settings;
        Apply apply;
        float elapsed = 0;
        bool ended = false;
    };
    static float factor(const Active& tween, bool& done);
    void sweep();

    Runtime& runtime_;
    int hook_ = 0;
    int nextId_ = 1;
    bool stepping_ = false;
    // Held by pointer: a callback may start or stop tweens while it runs.
    std::vector<std::unique_ptr<Active>> active_;
};

}  // namespace engine::tween
