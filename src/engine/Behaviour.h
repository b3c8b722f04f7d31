#pragma once
#include <string>
#include <string_view>

#include "engine/Arg.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Collider;
class Random;
class Runtime;
class SceneManager;
class Time;
class TypeInfo;
struct Collision;

// Base of every component. The runtime calls the hooks in this order: `awake` once, when the
// object is first active; `onEnable` each time the component becomes active and enabled;
// `start` once, before its first update; then `fixedUpdate`, `update` and `lateUpdate` while
// active and enabled; `onDisable` when it stops being so; `onDestroy` when it goes (only for
// components that were awake).
class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override = default;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledNow_; }

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    Runtime& runtime() const;
    const Time& time() const;
    Random& random() const;
    SceneManager& scenes() const;

    // The registered type of this component; nullptr for types that never registered.
    const TypeInfo* typeInfo() const;
    const std::string& typeName() const;

    // Routines: run `routine` to its first wait now; the scheduler resumes it afterwards.
    RoutineHandle startRoutine(Routine routine);
    // By name: a registered method that returns a Routine (or any method, called once).
    RoutineHandle startRoutine(std::string_view method, const Arg& arg = {});
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    bool isRunning(RoutineHandle handle) const;

    // Delayed calls of a registered method by name, on scaled time.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float delay, float repeatRate);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking() const;
    bool isInvoking(std::string_view method) const;

    // Calls a registered method of this component by name; false (and an error line) when it
    // has no such method for the argument.
    bool call(std::string_view method, const Arg& arg = {});

    bool sendMessage(std::string_view method, const Arg& arg = {}, SendMode mode = SendMode::RequireReceiver) {
        return gameObject_->sendMessage(method, arg, mode);
    }
    bool sendMessageUpwards(std::string_view method, const Arg& arg = {}, SendMode mode = SendMode::RequireReceiver) {
        return gameObject_->sendMessageUpwards(method, arg, mode);
    }
    bool broadcastMessage(std::string_view method, const Arg& arg = {}, SendMode mode = SendMode::RequireReceiver) {
        return gameObject_->broadcastMessage(method, arg, mode);
    }

    template <class T>
    T* getComponent() const { return gameObject_->getComponent<T>(); }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        return gameObject_->getComponentInChildren<T>(includeInactive);
    }
    template <class T>
    T* getComponentInParent() const { return gameObject_->getComponentInParent<T>(); }

    // Lifecycle hooks, called by the runtime.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

private:
    friend class Runtime;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    mutable const TypeInfo* typeInfo_ = nullptr;
    mutable bool typeLooked_ = false;
    bool enabled_ = true;     // the component's own flag (scene data "enabled")
    bool enabledNow_ = false; // onEnable has run and onDisable has not
    bool awoken_ = false;
    bool started_ = false;
    bool destroying_ = false;
    int updateSlot_ = -1;     // index in the runtime's update list while enabled
};

}  // namespace engine
