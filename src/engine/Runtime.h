#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DelayedCalls.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/Time.h"

namespace engine {

class Behaviour;

// Where platform modules plug into the frame, in frame order.
enum class FramePhase {
    Input,           // before anything else: events and input state
    FixedStep,       // each fixed step, before fixedUpdate (physics)
    AfterFixedStep,  // each fixed step, after fixedUpdate (contacts)
    Tweens,          // after lateUpdate
    UI,              // layout and pointer events
    Render,
    Dispatch,        // work queued by other threads
    EndOfFrame,      // after destroys and scene switches
};

struct RuntimeOptions {
    std::uint32_t seed = 1;
    float fixedDeltaTime = 0.02f;  // 50 Hz physics
};

// The world a game runs in: scenes and their objects, the frame clock, the routines and
// delayed calls, the random source and the services of the platform modules. One frame is
// one call of `frame`.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const Time& time() const { return time_; }
    void setTimeScale(float scale);
    void setFixedDeltaTime(float step);
    Random& random() { return random_; }
    SceneManager& scenes() { return scenes_; }
    Services& services() { return services_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }

    // Runs one frame that took `realSeconds` of real time (a fixed step in tests and headless).
    void frame(float realSeconds);
    // Convenience for tests and tools: `frames` frames of `step` seconds each.
    void advance(int frames, float step);
    void advanceSeconds(float seconds, float step = 1.0f / 60.0f);

    int addHook(FramePhase phase, std::function<void()> hook);
    void removeHook(int id);

    // Objects. New objects go into the active scene unless a parent says otherwise.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // A copy of `original` and everything under it, with references inside it pointing at the
    // copies; it starts running at once if it ends up active.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // At the end of the frame, or after `delay` seconds of game time.
    void destroy(GameObject& object, float delay = 0);
    void destroy(Behaviour& component, float delay = 0);
    void dontDestroyOnLoad(GameObject& object) { scenes_.dontDestroyOnLoad(object); }

    // Look-ups over the live scenes (the active one and the persistent objects).
    GameObject* find(std::string_view name) const;  // active objects only
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachLiveComponent(includeInactive, [&](Behaviour& b) {
            if (!found) found = dynamic_cast<T*>(&b);
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachLiveComponent(includeInactive, [&](Behaviour& b) {
            if (auto* t = dynamic_cast<T*>(&b)) out.push_back(t);
        });
        return out;
    }

    // Application notices from the platform.
    void notifyApplicationPause(bool paused);
    void notifyApplicationQuit();

    // Lifecycle plumbing used by GameObject, Behaviour and the scene manager.
    void activateTree(GameObject& object);
    void deactivateTree(GameObject& object);
    void enableBehaviour(Behaviour& b);
    void disableBehaviour(Behaviour& b);
    void attached(Behaviour& b);
    void destroyNow(GameObject& object);
    void destroyNow(Behaviour& component);
    void levelLoaded();
    void forEachLiveComponent(bool includeInactive, const std::function<void(Behaviour&)>& fn) const;

private:
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
        bool removed;
    };
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Behaviour> component;
        double due;
    };

    GameObject& cloneInto(const GameObject& original, Transform* parent, const Vec3* position,
                          const Quat* rotation);
    void runHooks(FramePhase phase);
    void runPendingStarts();
    void fixedSteps();
    template <class Fn>
    void forEachUpdating(Fn&& fn);
    void processDestroys();
    void compactUpdateList();
    void destroyTree(GameObject& object);

    Time time_;
    Random random_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    Services services_;
    SceneManager scenes_;  // after the others: scenes' components use them until the end
    std::vector<Hook> hooks_;
    std::vector<Hook> addedHooks_;
    bool runningHooks_ = false;
    int nextHook_ = 1;
    std::vector<Behaviour*> updateList_;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    // The children being walked by activateTree, deactivateTree and destroyTree, as one stack
    // shared by the nested walks: hooks may reparent children mid-walk, so each walk works on
    // its own snapshot, and the shared stack keeps that from allocating.
    std::vector<Transform*> walk_;
    bool updateListHoles_ = false;
    double fixedAccumulator_ = 0;
};

}  // namespace engine
