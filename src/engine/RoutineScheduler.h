#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Behaviour;
class Time;

struct RoutineSlot {
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    std::uint64_t id = 0;
    std::uint64_t parentId = 0;       // a routine waiting for this one to end
    std::int64_t suspendedFrame = -1;  // not resumed again in the frame it suspended
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

// Runs every started routine. Slots are resumed once a frame after the updates, in start order.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Behaviour& owner, Routine routine);
    // Starts `child` for the routine in `parentSlot`; false when it ended at once.
    bool startChild(RoutineSlot& parentSlot, Routine::Handle child);

    void tick();
    // Makes room for `count` more routines running at once than there is room for now, so
    // what a level brings into play later starts them without allocating.
    void stock(int count);
    void stop(RoutineHandle handle);
    void stopAll(const Behaviour& owner);
    bool isRunning(RoutineHandle handle) const;
    int runningCount(const Behaviour& owner) const;
    int runningCount() const;

    const Time& time() const { return time_; }

private:
    RoutineSlot* find(std::uint64_t id) const;
    RoutineSlot& add(Behaviour& owner, Routine::Handle handle, std::uint64_t parentId);
    void resume(RoutineSlot& slot);
    void finish(RoutineSlot& slot);
    void requestStop(RoutineSlot& slot);
    bool ready(const RoutineSlot& slot) const;
    void compact();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineSlot>> slots_;
    std::vector<std::unique_ptr<RoutineSlot>> spares_;  // finished slots, reused by the next start
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // >0 while resuming; compaction waits until the outermost resume returns
};

}  // namespace engine
