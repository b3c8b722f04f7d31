#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Behaviour;
class Time;

// Calls of registered methods by name after a delay on scaled time, once or repeating.
class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time) : time_(time) {}

    void add(Behaviour& target, std::string method, float delay, float repeatRate);
    void cancel(const Behaviour& target, std::optional<std::string_view> method = std::nullopt);
    bool pending(const Behaviour& target, std::optional<std::string_view> method = std::nullopt) const;
    // Fires what is due, earliest first.
    void tick();
    int count() const;

private:
    struct Call {
        Ref<Behaviour> target;
        std::string method;
        double due = 0;
        double repeat = -1;  // < 0: once
        std::uint64_t order = 0;
        bool cancelled = false;
    };

    const Time& time_;
    std::vector<Call> calls_;
    std::vector<size_t> due_;  // scratch, kept to avoid allocating each frame
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
