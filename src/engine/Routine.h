#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/RoutineFrames.h"

namespace engine {

class Behaviour;
class RoutineScheduler;
struct RoutineSlot;

// What a suspended routine waits for.
enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds, Until, Child };

struct WaitState {
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;                 // time or real time to resume at
    std::function<bool()> predicate;  // for Until
};

// A timed sequence: a member function of a behaviour that returns `Routine` and co_awaits
// `seconds(t)`, `realSeconds(t)`, `nextFrame()`, `until(pred)` or another routine. It starts
// suspended; `Behaviour::startRoutine` runs it to its first wait and the scheduler resumes it
// after the frame's updates. It belongs to its behaviour and stops with it.
class Routine {
public:
    struct promise_type {
        WaitState wait;
        RoutineSlot* slot = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size) { return RoutineFrames::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFrames::release(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

    // Ownership passes to the scheduler when the routine starts.
    Handle release() { return std::exchange(handle_, {}); }

    // `co_await other()` inside a routine: start it and wait until it has ended.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies a started routine for `Behaviour::stopRoutine`; empty when nothing was started.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// The waits. Each suspends the routine and records what it waits for in its promise.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

WaitAwaiter seconds(float duration);      // scaled game time; never ends while the time scale is 0
WaitAwaiter realSeconds(float duration);  // real time, whatever the time scale
WaitAwaiter nextFrame();
WaitAwaiter until(std::function<bool()> predicate);  // checked once a frame

// GCC 12 destroys a lambda built inside a `co_await` expression twice, so a lambda that owns
// something (a shared pointer, a string) frees it early. Lambdas passed straight to `until` may
// capture only what is trivially destroyed (`this`, pointers, numbers); an owning predicate is
// made into a named std::function before the wait.
template <class Predicate>
    requires(!std::is_same_v<std::decay_t<Predicate>, std::function<bool()>>)
WaitAwaiter until(Predicate predicate) {
    static_assert(std::is_trivially_destructible_v<Predicate>,
                  "until(): capture only pointers and values here, or pass a named std::function");
    return until(std::function<bool()>(predicate));
}

}  // namespace engine
