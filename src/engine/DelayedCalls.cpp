#include "engine/DelayedCalls.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Time.h"

namespace engine {
namespace {
constexpr double kTimeSlack = 1e-6;
}

namespace {
constexpr std::size_t kSpareCalls = 64;
constexpr std::size_t kNameRoom = 40;
}  // namespace

// Spare slots with room for a method name, so the calls a level makes in play reuse memory.
DelayedCalls::DelayedCalls(const Time& time) : time_(time) {
    calls_.resize(kSpareCalls);
    for (Call& call : calls_) {
        call.cancelled = call.spent = true;
        call.method.reserve(kNameRoom);
    }
    due_.reserve(kSpareCalls);
    firing_.reserve(kNameRoom);
}

void DelayedCalls::add(Behaviour& target, std::string_view method, float delay, float repeatRate) {
    // Only slots spent before this pass are reused, so a call added while firing is never in
    // this pass's due list. One whose name has room for this one first.
    auto slot = std::find_if(calls_.begin(), calls_.end(),
                             [&](const Call& c) { return c.spent && c.method.capacity() >= method.size(); });
    if (slot == calls_.end()) slot = std::find_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.spent; });
    Call& call = slot != calls_.end() ? *slot : calls_.emplace_back();
    call.target.reset(&target);
    call.method.assign(method);
    call.due = time_.timeExact() + std::max(0.0f, delay);
    call.repeat = repeatRate > 0 ? repeatRate : -1.0;
    call.order = nextOrder_++;
    call.cancelled = false;
    call.spent = false;
}

void DelayedCalls::cancel(const Behaviour& target, std::optional<std::string_view> method) {
    for (auto& call : calls_)
        if (call.target.get() == &target && (!method || call.method == *method)) call.cancelled = true;
}

bool DelayedCalls::pending(const Behaviour& target, std::optional<std::string_view> method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return !call.cancelled && call.target.get() == &target && (!method || call.method == *method);
    });
}

int DelayedCalls::count() const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

void DelayedCalls::tick() {
    const double now = time_.timeExact();
    due_.clear();
    for (size_t i = 0; i < calls_.size(); ++i) {
        const Call& call = calls_[i];
        if (!call.cancelled && call.due <= now + kTimeSlack) due_.push_back(i);
    }
    std::sort(due_.begin(), due_.end(), [this](size_t a, size_t b) {
        const Call& x = calls_[a];
        const Call& y = calls_[b];
        return x.due != y.due ? x.due < y.due : x.order < y.order;
    });
    for (size_t index : due_) {
        // Calls added while firing go to the end of calls_, so indices stay valid; a call
        // cancelled by an earlier one in this pass stays silent.
        if (calls_[index].cancelled) continue;
        Behaviour* target = calls_[index].target.get();
        if (!target || target->gameObject().isDestroying()) {
            calls_[index].cancelled = true;
            continue;
        }
        if (calls_[index].repeat > 0) calls_[index].due += calls_[index].repeat;
        else calls_[index].cancelled = true;
        // The called method may add calls, which can move calls_.
        firing_.assign(calls_[index].method);
        target->call(firing_);
    }
    for (Call& call : calls_) {
        if (!call.target) call.cancelled = true;
        if (call.cancelled && !call.spent) {
            call.spent = true;
            call.target.reset(nullptr);
        }
    }
}

}  // namespace engine
