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

// Calls of registered methods by name after a delay on scaled time, once or repeating. Spent
// calls keep their slot and the capacity of their name for the next call added, so a game that
// keeps invoking the same few methods settles into allocating nothing.
class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time);

    void add(Behaviour& target, std::string_view method, float delay, float repeatRate);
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
        bool spent = false;  // cancelled and out of every pass: free to reuse
    };

    const Time& time_;
    std::vector<Call> calls_;
    std::vector<size_t> due_;  // scratch, kept to avoid allocating each frame
    std::string firing_;       // the name being called, which may outlive its slot's reuse
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
