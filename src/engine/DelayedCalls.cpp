#include "engine/DelayedCalls.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Time.h"

namespace engine {
namespace {
constexpr double kTimeSlack = 1e-6;
}

void DelayedCalls::add(Behaviour& target, std::string method, float delay, float repeatRate) {
    Call call;
    call.target.reset(&target);
    call.method = std::move(method);
    call.due = time_.timeExact() + std::max(0.0f, delay);
    call.repeat = repeatRate > 0 ? repeatRate : -1.0;
    call.order = nextOrder_++;
    calls_.push_back(std::move(call));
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
        const std::string method = calls_[index].method;
        target->call(method);
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.target; });
}

}  // namespace engine
