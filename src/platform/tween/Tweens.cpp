/*
 * Runs timed callbacks that belong to scene objects. start stores a record, the frame hook calls
 * step, and step adds the frame time, asks factor for the eased value and passes it to the
 * callback. While a step runs, tweens are only marked as ended; sweep erases them afterwards,
 * because callbacks may start or stop tweens themselves.
 */
#include "platform/tween/Tweens.h"

#include <cmath>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace engine::tween {

Tweens::Tweens(Runtime& runtime) : runtime_(runtime) {
    active_.reserve(32);
    hook_ = runtime_.addHook(FramePhase::Tweens, [this] { step(runtime_.time().unscaledDeltaTime()); });
}

// The hook captures this, so it must not outlive the object.
Tweens::~Tweens() { runtime_.removeHook(hook_); }

Tweens& Tweens::of(Runtime& runtime) {
    Services& services = runtime.services();
    if (Tweens* existing = services.find<Tweens>()) return *existing;
    return services.emplace<Tweens>(runtime);
}

int Tweens::start(GameObject& owner, const TweenSettings& settings, Apply apply) {
    auto tween = std::make_unique<Active>();
    tween->id = nextId_++;
    tween->owner.reset(&owner);
    tween->settings = settings;
    // The negated comparison also catches NaN. Zero, negative and non-finite durations all become
    // 0, which factor treats as already at the end.
    if (!(tween->settings.duration > 0) || !std::isfinite(tween->settings.duration)) tween->settings.duration = 0;
    if (!(tween->settings.delay > 0) || !std::isfinite(tween->settings.delay)) tween->settings.delay = 0;
    tween->apply = std::move(apply);
    const int id = tween->id;
    // Refers to the heap record, so moving the owning pointer into the list does not disturb it.
    Active& added = *tween;
    active_.push_back(std::move(tween));
    if (added.settings.delay == 0 && added.apply) added.apply(0);
    return id;
}

void Tweens::stop(int id) {
    for (auto& tween : active_)
        if (tween->id == id) tween->ended = true;
    // During a step the erasing is left to step, since doing it here would shift the indexes it is
    // walking and could destroy the callback being run.
    if (!stepping_) sweep();
}

bool Tweens::running(int id) const {
    for (const auto& tween : active_)
        if (tween->id == id && !tween->ended) return true;
    return false;
}

void Tweens::sweep() {
    std::erase_if(active_, [](const std::unique_ptr<Active>& tween) { return tween->ended; });
}

float Tweens::factor(const Active& tween, bool& done) {
    const TweenSettings& settings = tween.settings;
    const float t = tween.elapsed - settings.delay;
    if (t < 0) return 0;
    // Handled apart to avoid dividing by zero. A looping tween without length holds the end value
    // and is never done.
    if (settings.duration == 0) {
        done = settings.loop == Loop::Once;
        return evaluate(settings.ease, 1);
    }
    const float passes = t / settings.duration;
    if (settings.loop == Loop::Once) {
        done = passes >= 1;
        return evaluate(settings.ease, passes);
    }
    const float whole = std::floor(passes);
    float local = passes - whole;
    // Odd passes run backwards. With duration 2, delay 1 and elapsed 3.5, passes is 1.25, whole is
    // 1 and local turns from 0.25 into 0.75.
    if (static_cast<long long>(whole) % 2 == 1) local = 1 - local;
    return evaluate(settings.ease, local);
}

void Tweens::step(float seconds) {
    stepping_ = true;
    // The count is fixed up front, so tweens started by a callback wait for the next step.
    // Indexing is needed because such a start may reallocate the list.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Active& tween = *active_[i];
        if (tween.ended) continue;
        if (!tween.owner) {
            tween.ended = true;
            continue;
        }
        tween.elapsed += seconds;
        bool done = false;
        const float f = factor(tween, done);
        // Nothing is applied during the delay. The last value is applied before the tween is
        // marked as ended, so the callback does receive the end.
        if (tween.elapsed >= tween.settings.delay && tween.apply) tween.apply(f);
        if (done) tween.ended = true;
    }
    stepping_ = false;
    sweep();
}

}  // namespace engine::tween
