#pragma once
#include <cstdint>

namespace engine {

// The frame clock. The runtime advances it once a frame from an injected step (fixed in tests
// and headless runs, measured in a window); game code reads it.
class Time {
public:
    float time() const { return static_cast<float>(time_); }
    double timeExact() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeExact() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    float timeScale() const { return timeScale_; }
    float timeSinceLevelLoad() const { return static_cast<float>(time_ - levelLoadTime_); }
    float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
    double realtimeExact() const { return realtime_; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // A frame step longer than this is clamped, so a stall does not run a burst of physics.
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

private:
    friend class Runtime;
    double time_ = 0;
    double unscaledTime_ = 0;
    double realtime_ = 0;
    double fixedTime_ = 0;
    double levelLoadTime_ = 0;
    float deltaTime_ = 0;
    float smoothDeltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
