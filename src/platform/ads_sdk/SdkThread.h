#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace engine::ads {

// Where the SDK's callbacks run: tasks due after a delay on the SDK's own clock. Threaded, a thread
// of its own runs them in real time. Driven (tests), nothing runs until `advance` is called, and
// then on the caller's thread, so a test decides the timing and which thread the callbacks see.
class SdkThread {
public:
    enum class Mode { Threaded, Driven };
    using Task = std::function<void()>;

    explicit SdkThread(Mode mode);
    ~SdkThread();  // stops the thread; tasks not yet due are dropped
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    // Any thread.
    void post(double delaySeconds, Task task);

    // Driven mode: moves the clock on by `seconds`, running every task that falls due on the way in
    // due order. Returns how many ran.
    int advance(double seconds);
    // Driven mode: runs tasks until none is left, however far ahead they are due.
    int runAll();
    std::size_t pending() const;
    // The SDK's clock in seconds: real time threaded, the driven clock in tests. Any thread.
    double clock() const;

    Mode mode() const { return mode_; }

private:
    struct Entry {
        double due;
        std::uint64_t order;  // tasks due together run in the order posted
        Task task;
        bool operator>(const Entry& other) const { return due != other.due ? due > other.due : order > other.order; }
    };

    double now() const;
    bool runOneDue(double until, std::unique_lock<std::mutex>& lock);
    void loop();

    const Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> tasks_;
    std::uint64_t posted_ = 0;
    double drivenClock_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: started once everything above is ready
};

}  // namespace engine::ads
