#pragma once
#include <cstddef>
#include <functional>
#include <memory>

namespace engine {

class Runtime;

// Work that other threads hand to the main loop. Any thread may queue; the main loop runs what
// was queued once per frame, in the frame's Dispatch phase. Work queued by one thread runs in the
// order that thread queued it; work queued while a drain runs waits for the next frame, so a step
// that queues again cannot keep the frame from ending.
class MainThreadDispatcher {
public:
    using Work = std::function<void()>;

    explicit MainThreadDispatcher(Runtime& runtime);
    ~MainThreadDispatcher();
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    // The service of `runtime`, drained in every frame's Dispatch phase.
    static MainThreadDispatcher& install(Runtime& runtime);

    // Any thread. Empty work is ignored.
    void enqueue(Work work);

    // Main loop only: runs the work queued before the call and returns how many steps ran. A step
    // that throws is logged and the others still run.
    std::size_t drain();

    // A snapshot; other threads may be queueing meanwhile.
    std::size_t pendingApprox() const;

    // The world the queued work belongs to, for steps that need it when they run.
    Runtime& runtime() const { return runtime_; }

private:
    struct Queue;
    Runtime& runtime_;
    std::unique_ptr<Queue> queue_;
};

}  // namespace engine
