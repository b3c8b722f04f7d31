/*
 * Connects coroutine suspension to the scheduler. A co_await leaves a WaitState in the promise,
 * which says what the routine is waiting for; the promise's slot leads to the scheduler and its
 * clock. A Routine owns its coroutine frame and destroys it unless the handle has been moved out.
 */
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the game goes on.
    try {
        // Rethrows the exception in flight so that its type can be told apart.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        // Emptying the source leaves one owner, so the frame is destroyed once.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineSlot* slot = parent.promise().slot;
    if (!slot) {
        // Awaited outside the scheduler: nothing can resume the parent, so run nothing.
        child.destroy();
        return false;
    }
    parent.promise().wait = WaitState{WaitKind::Child, 0, {}};
    // Hands the child's frame over and empties the awaiter's handle. A false result resumes the
    // parent at once.
    return slot->scheduler->startChild(*slot, std::exchange(child, {}));
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& promise = h.promise();
    promise.wait = std::move(state);
    if (!promise.slot) return;
    const Time& t = promise.slot->scheduler->time();
    // `until` holds a duration up to here and becomes a deadline: seconds(2.5f) awaited at time 10
    // gives 12.5. Time therefore counts from the co_await, not from the call to seconds().
    if (promise.wait.kind == WaitKind::ScaledSeconds) promise.wait.until += t.timeExact();
    if (promise.wait.kind == WaitKind::RealSeconds) promise.wait.until += t.realtimeExact();
}

WaitAwaiter seconds(float duration) { return WaitAwaiter{WaitState{WaitKind::ScaledSeconds, duration, {}}}; }
WaitAwaiter realSeconds(float duration) { return WaitAwaiter{WaitState{WaitKind::RealSeconds, duration, {}}}; }
WaitAwaiter nextFrame() { return WaitAwaiter{WaitState{WaitKind::NextFrame, 0, {}}}; }
WaitAwaiter until(std::function<bool()> predicate) {
    return WaitAwaiter{WaitState{WaitKind::Until, 0, std::move(predicate)}};
}

}  // namespace engine
