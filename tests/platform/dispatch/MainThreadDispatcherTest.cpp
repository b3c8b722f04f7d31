/*
 * Checks the dispatcher by driving a Runtime by hand, one frame at a time, and looking at what the
 * queued work did and when. Each test installs a dispatcher on its own Runtime, queues lambdas and
 * then calls frame, so nothing queued runs until the test says so. The lambdas write to locals of
 * the test by reference, so those locals have to outlive the last frame that runs them. The last
 * test adds producer threads beside the frame loop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/dispatch/MainThreadDispatcher.h"

using engine::MainThreadDispatcher;

namespace {

constexpr float frame = 1.0f / 60;

struct Recorder : engine::Behaviour {
    std::vector<std::string>* order = nullptr;
    void update() override { order->push_back("update"); }
    void lateUpdate() override { order->push_back("lateUpdate"); }
};

}  // namespace

TEST(MainThreadDispatcher, QueuedWorkRunsInTheNextFramesDispatchPhaseInQueueOrder) {
    engine::Runtime runtime;
    auto& dispatcher = MainThreadDispatcher::install(runtime);
    std::vector<std::string> order;
    runtime.createObject("recorder").addComponent<Recorder>().order = &order;
    runtime.addHook(engine::FramePhase::Render, [&] { order.push_back("render"); });
    runtime.addHook(engine::FramePhase::EndOfFrame, [&] { order.push_back("end"); });
    // A first frame gets the recorder and hooks going before anything is measured; clearing the
    // list afterwards leaves the next frame's entries alone in it.
    runtime.frame(frame);
    order.clear();

    dispatcher.enqueue([&] { order.push_back("a"); });
    dispatcher.enqueue([&] { order.push_back("b"); });
    dispatcher.enqueue({});  // nothing to run, nothing to fail
    EXPECT_TRUE(order.empty()) << "queueing never runs the work at once";
    runtime.frame(frame);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "lateUpdate", "render", "a", "b", "end"}));
    EXPECT_EQ(dispatcher.pendingApprox(), 0u);
}

TEST(MainThreadDispatcher, WorkQueuedByQueuedWorkWaitsForTheNextFrame) {
    engine::Runtime runtime;
    auto& dispatcher = MainThreadDispatcher::install(runtime);
    int runs = 0;
    // The step captures itself by reference and queues itself again. Were the queue drained until
    // empty, the first frame would never end; one run per frame shows that a frame takes only what
    // was queued before it. A third step is still waiting when the test ends.
    std::function<void()> again = [&] {
        ++runs;
        dispatcher.enqueue(again);
    };
    dispatcher.enqueue(again);
    runtime.frame(frame);
    EXPECT_EQ(runs, 1);
    runtime.frame(frame);
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadDispatcher, AStepThatThrowsIsLoggedAndTheOthersStillRun) {
    engine::Runtime runtime;
    auto& dispatcher = MainThreadDispatcher::install(runtime);
    // The console switch is static, so it stays off for later tests unless it is turned back on
    // after the frame.
    engine::Log::setConsole(false);
    engine::LogCapture log;
    int ran = 0;
    dispatcher.enqueue([] { throw std::runtime_error("no ad manager"); });
    dispatcher.enqueue([&] { ++ran; });
    runtime.frame(frame);
    engine::Log::setConsole(true);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.contains("dispatch: queued work failed: no ad manager"));
}

// Producers queue while the main loop keeps draining: every step runs once, on the main thread,
// and each producer's steps run in the order it queued them.
TEST(MainThreadDispatcher, WorkFromManyThreadsRunsOnceEachOnTheMainLoopInEachThreadsOrder) {
    engine::Runtime runtime;
    auto& dispatcher = MainThreadDispatcher::install(runtime);
    constexpr int producers = 6;
    constexpr int perProducer = 2000;
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> nextExpected(producers, 0);  // touched only by the steps, on the main loop
    int outOfOrder = 0;
    int offMain = 0;
    int ran = 0;
    std::atomic<int> finished{0};

    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            for (int i = 0; i < perProducer; ++i) {
                // p and i are copied because the loops have moved on by the time the step runs.
                dispatcher.enqueue([&, p, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    // If a producer's steps came as 3, 5, 4, 6, then 5 meets 4, 4 meets 6 and 6
                    // meets 5, so a single swap counts three times.
                    if (nextExpected[p] != i) ++outOfOrder;
                    nextExpected[p] = i + 1;
                    ++ran;
                });
            }
            finished.fetch_add(1);
        });
    }
    // A producer raises finished only after its last enqueue has returned, so once all six have,
    // the pending count covers everything still to come. The guard turns a stuck queue into a
    // failed check instead of an endless loop.
    for (int guard = 0; guard < 100000 && (finished.load() < producers || dispatcher.pendingApprox() > 0); ++guard)
        runtime.frame(frame);
    for (auto& t : threads) t.join();
    runtime.frame(frame);

    EXPECT_EQ(ran, producers * perProducer);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(offMain, 0);
}
