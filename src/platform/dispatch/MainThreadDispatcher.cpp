#include "platform/dispatch/MainThreadDispatcher.h"

#include <concurrentqueue/concurrentqueue.h>

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {

struct MainThreadDispatcher::Queue {
    moodycamel::ConcurrentQueue<Work> items;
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
    if (!queue_->items.enqueue(std::move(work))) Log::error("dispatch: out of memory, queued work dropped");
}

std::size_t MainThreadDispatcher::drain() {
    // Only what is there now: the approximate size never counts work queued after this point,
    // and anything it misses is taken next frame.
    const std::size_t due = queue_->items.size_approx();
    std::size_t ran = 0;
    Work work;
    while (ran < due && queue_->items.try_dequeue(work)) {
        ++ran;
        try {
            work();
        } catch (const std::exception& e) {
            Log::error(std::string("dispatch: queued work failed: ") + e.what());
        }
        work = nullptr;
    }
    return ran;
}

std::size_t MainThreadDispatcher::pendingApprox() const { return queue_->items.size_approx(); }

}  // namespace engine
