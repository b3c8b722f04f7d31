#include "platform/dispatch/MainThreadDispatcher.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {

// A locked pair of lists rather than a lock-free queue: the hand-offs are a few per second at
// most, the lock is held only to append or swap, a drain sees one total order, and the thread
// checker can follow a mutex where it cannot follow a lock-free queue's fences. Both lists keep
// their capacity, so steady frames allocate nothing.
struct MainThreadDispatcher::Queue {
    std::mutex mutex;
    std::vector<Work> incoming;
    std::vector<Work> running;  // main loop only
};

MainThreadDispatcher::MainThreadDispatcher(Runtime& runtime)
    : runtime_(runtime), queue_(std::make_unique<Queue>()) {}

MainThreadDispatcher::~MainThreadDispatcher() = default;

MainThreadDispatcher& MainThreadDispatcher::install(Runtime& runtime) {
    MainThreadDispatcher& dispatcher = runtime.services().emplace<MainThreadDispatcher>(runtime);
    // Looked up each frame, so the hook stays harmless if the service is replaced or removed.
    runtime.addHook(FramePhase::Dispatch, [&runtime] {
        if (auto* queued = runtime.services().find<MainThreadDispatcher>()) queued->drain();
    });
    return dispatcher;
}

void MainThreadDispatcher::enqueue(Work work) {
    if (!work) return;
    std::lock_guard lock(queue_->mutex);
    queue_->incoming.push_back(std::move(work));
}

std::size_t MainThreadDispatcher::drain() {
    {
        std::lock_guard lock(queue_->mutex);
        if (queue_->incoming.empty()) return 0;
        queue_->running.swap(queue_->incoming);
    }
    // What is queued from here on, by these steps too, waits in `incoming` for the next frame.
    for (Work& work : queue_->running) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::error(std::string("dispatch: queued work failed: ") + e.what());
        }
    }
    const std::size_t ran = queue_->running.size();
    queue_->running.clear();
    return ran;
}

std::size_t MainThreadDispatcher::pendingApprox() const {
    std::lock_guard lock(queue_->mutex);
    return queue_->incoming.size();
}

}  // namespace engine
