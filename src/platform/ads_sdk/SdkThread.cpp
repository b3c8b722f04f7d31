#include "platform/ads_sdk/SdkThread.h"

#include <chrono>
#include <limits>

namespace engine::ads {
namespace {

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SdkThread::SdkThread(Mode mode) : mode_(mode) {
    if (mode_ == Mode::Threaded) thread_ = std::thread([this] { loop(); });
}

SdkThread::~SdkThread() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the loop cannot test the flag, miss the change and then sleep
        // through the notify.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

double SdkThread::now() const { return mode_ == Mode::Driven ? drivenClock_ : steadySeconds(); }

void SdkThread::post(double delaySeconds, Task task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        tasks_.push(Entry{now() + (delaySeconds > 0 ? delaySeconds : 0), posted_++, std::move(task)});
    }
    wake_.notify_one();
}

// Runs the earliest task if it is due by `until`; the lock is released while it runs, so a task
// may post more.
bool SdkThread::runOneDue(double until, std::unique_lock<std::mutex>& lock) {
    if (tasks_.empty() || tasks_.top().due > until) return false;
    // Copied and popped before it runs, since its own posts may reorder the queue.
    Entry entry = tasks_.top();
    tasks_.pop();
    // Steps to the task's own due time: a task due at 2 that posts with delay 1 gets 3, even while
    // advancing to 10.
    if (mode_ == Mode::Driven && entry.due > drivenClock_) drivenClock_ = entry.due;
    lock.unlock();
    entry.task();
    lock.lock();
    return true;
}

int SdkThread::advance(double seconds) {
    std::unique_lock lock(mutex_);
    const double until = drivenClock_ + (seconds > 0 ? seconds : 0);
    int ran = 0;
    while (runOneDue(until, lock)) ++ran;
    drivenClock_ = until;
    return ran;
}

int SdkThread::runAll() {
    std::unique_lock lock(mutex_);
    int ran = 0;
    while (runOneDue(std::numeric_limits<double>::infinity(), lock)) ++ran;
    return ran;
}

double SdkThread::clock() const {
    std::lock_guard lock(mutex_);
    return now();
}

std::size_t SdkThread::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void SdkThread::loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (runOneDue(now(), lock)) continue;
        if (tasks_.empty()) {
            wake_.wait(lock);
        } else {
            const auto wait = std::chrono::duration<double>(tasks_.top().due - now());
            wake_.wait_for(lock, wait);
        }
    }
}

}  // namespace engine::ads
