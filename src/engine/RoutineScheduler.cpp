#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Time.h"

namespace engine {
namespace {
// Waits end when their time is reached up to float noise, so a one-second wait stepped in
// sixtieths ends on the sixtieth frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// A coroutine handle does not own its frame, so frames still suspended here are destroyed by hand.
// Finished slots have an empty handle and are skipped.
RoutineScheduler::~RoutineScheduler() {
    for (auto& slot : slots_)
        if (slot->handle) slot->handle.destroy();
}

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {
    slots_.reserve(64);
    spares_.reserve(64);
    for (int i = 0; i < 16; ++i) spares_.push_back(std::make_unique<RoutineSlot>());
}

void RoutineScheduler::stock(int count) {
    if (count <= 0) return;
    const std::size_t room = slots_.size() + spares_.size() + static_cast<std::size_t>(count);
    slots_.reserve(room);
    spares_.reserve(room);
    for (int i = 0; i < count; ++i) spares_.push_back(std::make_unique<RoutineSlot>());
}

RoutineSlot& RoutineScheduler::add(Behaviour& owner, Routine::Handle handle, std::uint64_t parentId) {
    std::unique_ptr<RoutineSlot> slot;
    if (spares_.empty()) {
        slot = std::make_unique<RoutineSlot>();
    } else {
        slot = std::move(spares_.back());
        spares_.pop_back();
    }
    slot->scheduler = this;
    slot->handle = handle;
    slot->owner = &owner;
    slot->id = nextId_++;
    slot->parentId = parentId;
    // The promise points back at its slot. That address stays good while the list grows, because
    // the list holds pointers to slots and not the slots themselves.
    handle.promise().slot = slot.get();
    slots_.push_back(std::move(slot));
    return *slots_.back();
}

RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return {};
    RoutineSlot& slot = add(owner, routine.release(), 0);
    const RoutineHandle handle{slot.id};
    resume(slot);
    // The handle is returned even when the routine ended before its first wait; isRunning then
    // answers false for it.
    return handle;
}

bool RoutineScheduler::startChild(RoutineSlot& parentSlot, Routine::Handle child) {
    RoutineSlot& slot = add(*parentSlot.owner, child, parentSlot.id);
    const std::uint64_t id = slot.id;
    resume(slot);
    // The child may have ended inside resume, so its state is looked up again by id. The parent is
    // still marked running at that point, which keeps resume from re-entering it; the false result
    // lets it carry on instead.
    RoutineSlot* after = find(id);
    return after && !after->finished;
}

RoutineSlot* RoutineScheduler::find(std::uint64_t id) const {
    for (const auto& slot : slots_)
        if (slot->id == id) return slot.get();
    return nullptr;
}

bool RoutineScheduler::ready(const RoutineSlot& slot) const {
    if (slot.finished || slot.stopRequested || slot.running) return false;
    // A routine started or resumed earlier in this frame waits for a later one, so a nextFrame
    // wait cannot end in the frame it began.
    if (slot.suspendedFrame == time_.frameCount()) return false;
    const WaitState& wait = slot.handle.promise().wait;
    if (wait.kind == WaitKind::RealSeconds) return time_.realtimeExact() + kTimeSlack >= wait.until;
    // With the time scale at 0 only real-time waits can end; predicates are not even called.
    if (time_.timeScale() <= 0) return false;
    switch (wait.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledSeconds: return time_.timeExact() + kTimeSlack >= wait.until;
        case WaitKind::Until: return !wait.predicate || wait.predicate();
        case WaitKind::Child:
        case WaitKind::RealSeconds: return false;
    }
    return false;
}

void RoutineScheduler::resume(RoutineSlot& slot) {
    ++depth_;
    slot.running = true;
    slot.handle.resume();
    slot.running = false;
    slot.suspendedFrame = time_.frameCount();
    // Read before finish, which destroys the frame and empties the handle.
    const bool done = slot.handle.done();
    if (done || slot.stopRequested) finish(slot);
    if (done) {
        // A parent that awaited this routine carries on at once.
        if (RoutineSlot* parent = slot.parentId ? find(slot.parentId) : nullptr)
            if (!parent->finished && !parent->stopRequested &&
                parent->handle.promise().wait.kind == WaitKind::Child && !parent->running)
                resume(*parent);
    }
    --depth_;
}

void RoutineScheduler::finish(RoutineSlot& slot) {
    if (slot.finished) return;
    // Set before the frame is destroyed, so a stop request coming from a destructor in that frame
    // returns early.
    slot.finished = true;
    if (slot.handle) {
        slot.handle.destroy();
        slot.handle = {};
    }
    // Children awaited by this routine end with it.
    for (auto& other : slots_)
        if (other->parentId == slot.id && !other->finished) requestStop(*other);
}

void RoutineScheduler::requestStop(RoutineSlot& slot) {
    if (slot.finished) return;
    slot.stopRequested = true;
    // A routine that stops itself (or its owner) from inside is destroyed once it suspends.
    if (!slot.running) finish(slot);
}

void RoutineScheduler::tick() {
    // Routines started during this pass lie beyond the count and are left for the next tick.
    const size_t count = slots_.size();
    for (size_t i = 0; i < count && i < slots_.size(); ++i) {
        RoutineSlot& slot = *slots_[i];
        if (ready(slot)) resume(slot);
    }
    compact();
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (RoutineSlot* slot = handle ? find(handle.id) : nullptr) requestStop(*slot);
    compact();
}

void RoutineScheduler::stopAll(const Behaviour& owner) {
    for (auto& slot : slots_)
        if (slot->owner == &owner) requestStop(*slot);
    compact();
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    // Ids only count up, so the handle of an ended routine finds nothing rather than a newer
    // routine.
    const RoutineSlot* slot = handle ? find(handle.id) : nullptr;
    return slot && !slot->finished && !slot->stopRequested;
}

int RoutineScheduler::runningCount(const Behaviour& owner) const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [&](const auto& s) {
        return s->owner == &owner && !s->finished && !s->stopRequested;
    }));
}

int RoutineScheduler::runningCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                          [](const auto& s) { return !s->finished && !s->stopRequested; }));
}

void RoutineScheduler::compact() {
    // Slots up the call stack are still referenced while a resume is in progress, so moving or
    // resetting them must wait.
    if (depth_ > 0) return;
    // In start order, the finished ones going back to the spares as new.
    std::size_t kept = 0;
    // For example, A finished, B, C finished, D becomes B, D with kept at 2, and two reset slots
    // join the spares.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i]->finished) {
            *slots_[i] = RoutineSlot{};
            spares_.push_back(std::move(slots_[i]));
        } else if (kept != i) {
            slots_[kept++] = std::move(slots_[i]);
        } else {
            ++kept;
        }
    }
    slots_.resize(kept);
}

}  // namespace engine
