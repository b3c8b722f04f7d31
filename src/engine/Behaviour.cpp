/*
 * Gives a component its access to the engine: time, scenes, routines and delayed calls are all
 * reached through the game object it sits on and that object's Runtime. Starting, invoking or
 * calling a method by name first looks it up in the TypeInfo registered for the component's class,
 * and a name that is not found is logged and reported by an empty handle, false or no call.
 */
#include "engine/Behaviour.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TypeInfo.h"

namespace engine {

// Needs a game object, with no test for one, and so do the methods here that go through it.
Runtime& Behaviour::runtime() const { return gameObject_->runtime(); }
const Time& Behaviour::time() const { return runtime().time(); }
Random& Behaviour::random() const { return runtime().random(); }
SceneManager& Behaviour::scenes() const { return runtime().scenes(); }

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // The flag changes before the runtime is told, so code run by that call sees the new state.
    // Without a game object only the flag is kept.
    enabled_ = enabled;
    if (!gameObject_) return;
    if (enabled) runtime().enableBehaviour(*this);
    else runtime().disableBehaviour(*this);
}

const TypeInfo* Behaviour::typeInfo() const {
    // The registry is asked once and a miss is remembered too, so a class registered later stays
    // unknown to this component. The first call must not come from a constructor, where typeid
    // does not yet give the final class.
    if (!typeLooked_) {
        typeInfo_ = TypeRegistry::instance().find(std::type_index(typeid(*this)));
        typeLooked_ = true;
    }
    return typeInfo_;
}

const std::string& Behaviour::typeName() const {
    static const std::string unregistered = "(unregistered component)";
    const TypeInfo* info = typeInfo();
    return info ? info->name() : unregistered;
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    // Only the object's activity counts here; a disabled component can still start a routine.
    if (!gameObject_->activeInHierarchy()) {
        Log::error("Coroutine couldn't be started because the game object '" + gameObject_->name() +
                   "' is inactive!");
        return {};
    }
    return runtime().routines().start(*this, std::move(routine));
}

RoutineHandle Behaviour::startRoutine(std::string_view method, const Arg& arg) {
    const TypeInfo* info = typeInfo();
    const MethodInfo* m = info ? info->findMethod(method, argKind(arg)) : nullptr;
    if (!m) {
        Log::error("Coroutine '" + std::string(method) + "' couldn't be started: " + typeName() + " has no such method");
        return {};
    }
    return m->call(*this, arg);
}

void Behaviour::stopRoutine(RoutineHandle handle) { runtime().routines().stop(handle); }
void Behaviour::stopAllRoutines() { runtime().routines().stopAll(*this); }
bool Behaviour::isRunning(RoutineHandle handle) const { return runtime().routines().isRunning(handle); }

// A repeat rate of 0 stands for a single call.
void Behaviour::invoke(std::string_view method, float delay) { invokeRepeating(method, delay, 0); }

void Behaviour::invokeRepeating(std::string_view method, float delay, float repeatRate) {
    const TypeInfo* info = typeInfo();
    // Checked now and not when the delay ends, so a wrong name is logged at the call that gave it.
    // Only methods without an argument qualify.
    if (!info || !info->findMethod(method, ArgKind::None)) {
        Log::error("Trying to Invoke method: " + typeName() + "." + std::string(method) + " couldn't be called.");
        return;
    }
    runtime().delayedCalls().add(*this, method, delay, repeatRate);
}

void Behaviour::cancelInvoke() { runtime().delayedCalls().cancel(*this); }
void Behaviour::cancelInvoke(std::string_view method) { runtime().delayedCalls().cancel(*this, method); }
bool Behaviour::isInvoking() const { return runtime().delayedCalls().pending(*this); }
bool Behaviour::isInvoking(std::string_view method) const { return runtime().delayedCalls().pending(*this, method); }

bool Behaviour::call(std::string_view method, const Arg& arg) {
    const TypeInfo* info = typeInfo();
    const MethodInfo* m = info ? info->findMethod(method, argKind(arg)) : nullptr;
    if (!m) {
        Log::error(typeName() + " has no method " + std::string(method) + " taking " +
                   std::string(argKindName(argKind(arg))));
        return false;
    }
    // True means that the method was found and called; its own result is dropped.
    m->call(*this, arg);
    return true;
}

}  // namespace engine
