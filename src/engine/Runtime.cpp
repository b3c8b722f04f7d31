/*
 * Drives a game world one frame at a time: it advances the clock, runs hooks and component
 * callbacks in a fixed order, and applies destroys and scene loads near the end. Components enter
 * the update list when enabled, get their start call from a pending list, and leave a null entry
 * when disabled, so passes in progress keep their indices. Waking, sleeping and destroying walk
 * the object tree through one shared stack of child snapshots. Cloning builds the whole copy while
 * inactive, redirects its references, then wakes it. Callbacks may change the world at almost any
 * step, so state flags are set before the callbacks run.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/LoadContext.h"
#include "engine/TypeInfo.h"

namespace engine {

Runtime::Runtime(RuntimeOptions options)
    : random_(options.seed), routines_(time_), delayedCalls_(time_), scenes_(*this) {
    // Goes through the setter so the option is clamped like a later change.
    setFixedDeltaTime(options.fixedDeltaTime);
    walk_.reserve(256);
    pendingDestroy_.reserve(128);
    pendingStart_.reserve(128);
    updateList_.reserve(1024);
}

namespace {
// A walk's snapshot of an object's children, on top of the shared stack, popped at scope end.
class ChildSnapshot {
public:
    // With 3 entries already on the stack and 2 children, base_ is 3 and top_ is 5. Snapshots must
    // end in reverse order of creation, since the destructor cuts the stack back to base_.
    ChildSnapshot(std::vector<Transform*>& stack, const Transform& parent) : stack_(stack), base_(stack.size()) {
        stack_.insert(stack_.end(), parent.children().begin(), parent.children().end());
        top_ = stack_.size();
    }
    ~ChildSnapshot() { stack_.resize(base_); }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;

    std::size_t size() const { return top_ - base_; }
    // By index: a nested walk may grow the stack and move it.
    Transform* operator[](std::size_t i) const { return stack_[base_ + i]; }

private:
    std::vector<Transform*>& stack_;
    std::size_t base_;
    std::size_t top_;
};
}  // namespace

Runtime::~Runtime() {
    // Scenes go first, while the services, routines and delayed calls their components may use
    // still exist.
    scenes_.unloadAll();
    services_.clear();
}

// Negative scales become 0, which stops scaled time but not real time.
void Runtime::setTimeScale(float scale) { time_.timeScale_ = std::max(0.0f, scale); }

// The lower bound keeps the step above zero, so every fixed step takes some time off the
// accumulator.
void Runtime::setFixedDeltaTime(float step) { time_.fixedDeltaTime_ = std::clamp(step, 0.0001f, 1.0f); }

int Runtime::addHook(FramePhase phase, std::function<void()> hook) {
    const int id = nextHook_++;
    // A hook may add hooks while running; they join once the running pass is over.
    (runningHooks_ ? addedHooks_ : hooks_).push_back({id, phase, std::move(hook), false});
    return id;
}

// While hooks run, the entry is only marked, because erasing would shift the list under the loop
// in runHooks. The mark also stops a hook that has not had its turn yet.
void Runtime::removeHook(int id) {
    for (auto* list : {&hooks_, &addedHooks_})
        for (Hook& h : *list)
            if (h.id == id) h.removed = true;
    if (!runningHooks_) std::erase_if(hooks_, [](const Hook& h) { return h.removed; });
}

void Runtime::runHooks(FramePhase phase) {
    runningHooks_ = true;
    for (const Hook& h : hooks_)
        if (h.phase == phase && !h.removed) h.fn();
    runningHooks_ = false;
    std::erase_if(hooks_, [](const Hook& h) { return h.removed; });
    // Hooks added during the pass join here, so one added in Input for the UI phase still runs in
    // this frame.
    if (!addedHooks_.empty()) {
        for (Hook& h : addedHooks_)
            if (!h.removed) hooks_.push_back(std::move(h));
        addedHooks_.clear();
    }
}

void Runtime::frame(float realSeconds) {
    const float real = std::max(0.0f, realSeconds);
    time_.realtime_ += real;
    // A long hitch counts in full in realtime_, but game time advances by no more than the
    // maximum. At a time scale of 0.5, a 0.02 s frame gives a deltaTime_ of 0.01.
    time_.unscaledDeltaTime_ = std::min(real, Time::maximumDeltaTime);
    time_.deltaTime_ = time_.unscaledDeltaTime_ * time_.timeScale_;
    time_.unscaledTime_ += time_.unscaledDeltaTime_;
    time_.time_ += time_.deltaTime_;
    // The first frame has no history and takes its delta as it is. Later a smoothed 0.010 followed
    // by a delta of 0.020 gives 0.012.
    time_.smoothDeltaTime_ = time_.frameCount_ == 0 ? time_.deltaTime_
                                                    : time_.smoothDeltaTime_ * 0.8f + time_.deltaTime_ * 0.2f;
    // Counted before any callback, so a routine started in this frame's updates records this frame
    // and is passed over by the routine tick below.
    ++time_.frameCount_;

    runHooks(FramePhase::Input);
    fixedSteps();
    // Needed here as well as inside the fixed steps, because a short frame may run no fixed step
    // at all.
    runPendingStarts();
    forEachUpdating([](Behaviour& b) { b.update(); });
    delayedCalls_.tick();
    routines_.tick();
    forEachUpdating([](Behaviour& b) { b.lateUpdate(); });
    runHooks(FramePhase::Tweens);
    runHooks(FramePhase::UI);
    runHooks(FramePhase::Render);
    runHooks(FramePhase::Dispatch);
    // Destroys wait until after the render and dispatch hooks, so objects destroyed earlier in the
    // frame still exist for them. The update list is compacted after the loads, when no update
    // pass is walking it.
    processDestroys();
    scenes_.processLoads();
    compactUpdateList();
    runHooks(FramePhase::EndOfFrame);
}

void Runtime::advance(int frames, float step) {
    for (int i = 0; i < frames; ++i) frame(step);
}

void Runtime::advanceSeconds(float seconds, float step) {
    // Rounds to the nearest whole frame: 1 second at 1/60 gives 60 frames, and float error cannot
    // turn that into 59.
    const int frames = static_cast<int>(seconds / step + 0.5f);
    advance(frames, step);
}

// Unused time carries over to the next frame: with a step of 0.02, a 0.05 s frame runs 2 steps and
// leaves 0.01. The small tolerance lets a step run when rounding leaves the accumulator just short
// of it.
void Runtime::fixedSteps() {
    fixedAccumulator_ += time_.deltaTime_;
    const double step = time_.fixedDeltaTime_;
    // A long frame runs a bounded number of steps; the rest of the time is dropped.
    int budget = 8;
    while (fixedAccumulator_ + 1e-9 >= step && budget-- > 0) {
        fixedAccumulator_ -= step;
        time_.fixedTime_ += step;
        runPendingStarts();
        const float frameDelta = time_.deltaTime_;
        // During a step, deltaTime_ reads as the fixed step, so code shared by update and
        // fixedUpdate sees the right value. The frame's own delta is put back afterwards.
        time_.deltaTime_ = time_.fixedDeltaTime_;
        time_.inFixedStep_ = true;
        runHooks(FramePhase::FixedStep);
        forEachUpdating([](Behaviour& b) { b.fixedUpdate(); });
        runHooks(FramePhase::AfterFixedStep);
        time_.inFixedStep_ = false;
        time_.deltaTime_ = frameDelta;
    }
    // The budget drops below zero only when a ninth step was due. After exactly 8 steps with less
    // than a step left, it is 0 and the remainder is kept.
    if (budget < 0) fixedAccumulator_ = 0;
}

void Runtime::runPendingStarts() {
    // Starts may enable more components; those start in this pass too.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i].get();
        // A component disabled before its start keeps its entry and gets a second one when enabled
        // again. The started_ check makes sure start runs once.
        if (!b || b->started_ || !b->enabledNow_) continue;
        b->started_ = true;
        b->start();
    }
    std::erase_if(pendingStart_, [](const Ref<Behaviour>& r) { return !r || r->started_; });
}

// Goes by index because a callback may enable components and make the list reallocate. Entries
// that are null were disabled, perhaps earlier in this same pass.
template <class Fn>
void Runtime::forEachUpdating(Fn&& fn) {
    // Components enabled during this pass wait for the next one.
    const size_t count = updateList_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = updateList_[i];
        if (b && b->started_ && b->enabledNow_) fn(*b);
    }
}

void Runtime::compactUpdateList() {
    if (!updateListHoles_) return;
    std::erase(updateList_, nullptr);
    // Stored slots must match the new positions, or disableBehaviour would fail to find its entry.
    // After removing the hole from A, null, C, the slot of C goes from 2 to 1.
    for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateSlot_ = static_cast<int>(i);
    updateListHoles_ = false;
}

// On an inactive object nothing happens yet; awake and onEnable come later through activateTree.
void Runtime::attached(Behaviour& b) {
    if (b.gameObject().activeInHierarchy()) {
        if (!b.awoken_) {
            b.awoken_ = true;
            b.awake();
        }
        enableBehaviour(b);
    }
}

// Does nothing if the component is already enabled, switched off, being destroyed or on an
// inactive object, so callers may call it freely. The flag and list entry are in place before
// onEnable, which may itself disable the component.
void Runtime::enableBehaviour(Behaviour& b) {
    if (b.enabledNow_ || !b.enabled_ || b.destroying_ || !b.gameObject().activeInHierarchy()) return;
    b.enabledNow_ = true;
    b.updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&b);
    if (!b.started_) pendingStart_.emplace_back(&b);
    b.onEnable();
}

void Runtime::disableBehaviour(Behaviour& b) {
    if (!b.enabledNow_) return;
    b.enabledNow_ = false;
    if (b.updateSlot_ >= 0 && static_cast<size_t>(b.updateSlot_) < updateList_.size() &&
        updateList_[static_cast<size_t>(b.updateSlot_)] == &b) {
        // Nulled rather than erased, since an update pass may be walking the list by index.
        updateList_[static_cast<size_t>(b.updateSlot_)] = nullptr;
        updateListHoles_ = true;
    }
    b.updateSlot_ = -1;
    b.onDisable();
}

void Runtime::activateTree(GameObject& object) {
    // Components of one object wake and enable in order, then its children, parent first.
    // Any hook may switch things off again, so every step re-checks.
    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i) {
        if (!object.activeInHierarchy()) return;
        Behaviour& b = *components[i];
        if (b.destroying_) continue;
        if (!b.awoken_) {
            b.awoken_ = true;
            b.awake();
        }
        if (object.activeInHierarchy()) enableBehaviour(b);
    }
    // Taken after the object's own components have woken, so children they created in awake or
    // onEnable are included.
    const ChildSnapshot children(walk_, object.transform());
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!object.activeInHierarchy()) return;
        GameObject& child = children[i]->gameObject();
        if (child.activeSelf() && &child.transform().parent()->gameObject() == &object) activateTree(child);
    }
}

// Disabling a single component leaves its routines running; deactivating its object stops them.
// Delayed calls are not cancelled here, only on destruction.
void Runtime::deactivateTree(GameObject& object) {
    for (const auto& c : object.components()) {
        disableBehaviour(*c);
        routines_.stopAll(*c);
    }
    const ChildSnapshot children(walk_, object.transform());
    for (std::size_t i = 0; i < children.size(); ++i) deactivateTree(children[i]->gameObject());
}

GameObject& Runtime::createObject(std::string name, Transform* parent) {
    // A child always lands in its parent's scene, even when another scene is active.
    Scene& scene = parent ? parent->gameObject().scene() : scenes_.activeScene();
    return scene.createObject(std::move(name), parent);
}

namespace {

// Maps each copied object and component to its copy. A null result means the original has no entry
// here, as with a reference to something outside the copied tree.
class CloneTable : public CloneMap {
public:
    Object* map(Object* original) const override {
        auto it = table.find(original);
        return it == table.end() ? nullptr : it->second;
    }
    std::unordered_map<Object*, Object*> table;
};

// First half of cloning: copies the tree and its field values, and fills the table. References in
// the new fields are not redirected here, because their targets may be copied later in the walk.
GameObject& cloneTree(const GameObject& source, Scene& scene, Transform* parent, CloneTable& table,
                      std::vector<std::pair<Behaviour*, const TypeInfo*>>& cloned) {
    GameObject& copy = scene.createObject(source.name(), parent);
    copy.setTag(source.tag());
    copy.setLayer(source.layer());
    copy.transform().setLocalPosition(source.transform().localPosition());
    copy.transform().setLocalRotation(source.transform().localRotation());
    copy.transform().setLocalScale(source.transform().localScale());
    table.table[const_cast<GameObject*>(&source)] = &copy;
    for (const auto& component : source.components()) {
        const TypeInfo* info = component->typeInfo();
        // A component without type information cannot be created or have its fields copied, so it
        // is logged and left out while the rest of the object is still cloned.
        if (!info || !info->isComponent()) {
            Log::error("cannot copy component " + component->typeName() + " of '" + source.name() + "'");
            continue;
        }
        std::unique_ptr<Behaviour> fresh = info->create();
        for (const FieldInfo* f : info->fields()) f->copy(f->self(fresh.get()), f->self(component.get()));
        fresh->setEnabled(component->enabled());
        // Recorded before ownership moves to the copy, as fresh is empty afterwards. The component
        // itself stays at the same address.
        table.table[component.get()] = fresh.get();
        cloned.emplace_back(fresh.get(), info);
        copy.addComponent(std::move(fresh));
    }
    for (Transform* c : source.transform().children()) {
        GameObject& child = cloneTree(c->gameObject(), scene, &copy.transform(), table, cloned);
        if (!c->gameObject().activeSelf()) child.setActive(false);
    }
    return copy;
}

}  // namespace

GameObject& Runtime::instantiate(const GameObject& original, Transform* parent) {
    return cloneInto(original, parent, nullptr, nullptr);
}

GameObject& Runtime::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                 Transform* parent) {
    return cloneInto(original, parent, &position, &rotation);
}

GameObject& Runtime::cloneInto(const GameObject& original, Transform* parent, const Vec3* position,
                               const Quat* rotation) {
    Scene& scene = parent ? parent->gameObject().scene() : scenes_.activeScene();
    CloneTable table;
    std::vector<std::pair<Behaviour*, const TypeInfo*>> cloned;
    // Built under an inactive holder, so nothing wakes before every field, reference and the
    // final pose are in place.
    GameObject& holder = scene.createObject("(clone holder)");
    holder.setActive(false);
    GameObject& copy = cloneTree(original, scene, &holder.transform(), table, cloned);
    if (!original.activeSelf()) copy.setActive(false);
    // Runs once the table is complete, so a reference from the first component to the last one in
    // the tree also finds its copy.
    for (auto& [component, info] : cloned)
        for (const FieldInfo* f : info->fields()) f->remap(f->self(component), table);
    copy.transform().setParent(parent, false);
    if (position) copy.transform().setPosition(*position);
    if (rotation) copy.transform().setRotation(*rotation);
    copy.setName(original.name() + "(Clone)");
    // The copy has left the holder by now, so erasing the holder does not take the copy with it.
    scene.erase(holder);
    // A copy of an inactive original, or one placed under an inactive parent, stays asleep until
    // it is activated.
    if (copy.activeSelf() && copy.activeInHierarchy()) activateTree(copy);
    return copy;
}

// Without a delay the object is marked at once, so look-ups skip it for the rest of the frame
// although it still exists. With a delay it stays fully live: called at time 10 with delay 2, it
// falls due at 12.
void Runtime::destroy(GameObject& object, float delay) {
    if (object.isDestroying()) return;
    if (delay <= 0) object.markDestroying();
    pendingDestroy_.push_back({Ref<GameObject>(&object), {}, time_.time_ + std::max(0.0f, delay)});
}

void Runtime::destroy(Behaviour& component, float delay) {
    if (component.destroying_) return;
    // Marked now so that enableBehaviour refuses it, while the actual removal waits for
    // processDestroys.
    if (delay <= 0) component.destroying_ = true;
    pendingDestroy_.push_back({{}, Ref<Behaviour>(&component), time_.time_ + std::max(0.0f, delay)});
}

void Runtime::processDestroys() {
    const double now = time_.time_ + 1e-6;
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        PendingDestroy& p = pendingDestroy_[i];
        if (p.due > now) continue;
        if (GameObject* o = p.object.get()) destroyNow(*o);
        else if (Behaviour* b = p.component.get()) destroyNow(*b);
        p.object.reset();
        p.component.reset();
    }
    // Handled entries have both refs empty and go; delayed ones that are not yet due stay for
    // later frames.
    std::erase_if(pendingDestroy_, [](const PendingDestroy& p) { return !p.object && !p.component; });
}

void Runtime::destroyTree(GameObject& object) {
    object.markDestroying();
    for (const auto& c : object.components()) {
        disableBehaviour(*c);
        routines_.stopAll(*c);
        delayedCalls_.cancel(*c);
        // Components that never woke get no onDestroy. The flag is set before the call, so a
        // destroy request for the same component from inside it is ignored.
        if (c->awoken_ && !c->destroying_) {
            c->destroying_ = true;
            c->onDestroy();
        }
        c->destroying_ = true;
    }
    const ChildSnapshot children(walk_, object.transform());
    for (std::size_t i = 0; i < children.size(); ++i) destroyTree(children[i]->gameObject());
}

void Runtime::destroyNow(GameObject& object) {
    // Sleeping the whole tree first means the onDisable calls throughout it come before the first
    // onDestroy.
    if (object.activeInHierarchy()) deactivateTree(object);
    destroyTree(object);
    object.scene().erase(object);
}

void Runtime::destroyNow(Behaviour& component) {
    disableBehaviour(component);
    routines_.stopAll(component);
    delayedCalls_.cancel(component);
    if (component.awoken_) component.onDestroy();
    component.destroying_ = true;
    // Comes last, because the callbacks and cancellations above still need the component attached
    // to its object.
    component.gameObject().removeComponent(component);
}

void Runtime::levelLoaded() { time_.levelLoadTime_ = time_.time_; }

// Searches the active scene before the persistent one and returns the first match, so with
// duplicate names the active scene wins.
GameObject* Runtime::find(std::string_view name) const {
    for (Scene* scene : {&scenes_.activeScene(), &scenes_.persistentScene()})
        for (const auto& o : scene->objects())
            if (o->name() == name && o->activeInHierarchy() && !o->isDestroying()) return o.get();
    return nullptr;
}

GameObject* Runtime::findWithTag(std::string_view tag) const {
    for (Scene* scene : {&scenes_.activeScene(), &scenes_.persistentScene()})
        for (const auto& o : scene->objects())
            if (o->tag() == tag && o->activeInHierarchy() && !o->isDestroying()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Runtime::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (Scene* scene : {&scenes_.activeScene(), &scenes_.persistentScene()})
        for (const auto& o : scene->objects())
            if (o->tag() == tag && o->activeInHierarchy() && !o->isDestroying()) out.push_back(o.get());
    return out;
}

// Without includeInactive, both the object and the component must be active. The callback runs
// while the object lists are being walked, so it must not add or remove objects or components.
void Runtime::forEachLiveComponent(bool includeInactive, const std::function<void(Behaviour&)>& fn) const {
    for (Scene* scene : {&scenes_.activeScene(), &scenes_.persistentScene()})
        for (const auto& o : scene->objects()) {
            if (o->isDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (const auto& c : o->components())
                if (includeInactive || c->isActiveAndEnabled()) fn(*c);
        }
}

void Runtime::notifyApplicationPause(bool paused) {
    // Targets are gathered first because a handler may create or destroy objects, which would
    // disturb the walk. A ref that has become empty by its turn is skipped.
    std::vector<Ref<Behaviour>> targets;
    forEachLiveComponent(false, [&](Behaviour& b) { targets.emplace_back(&b); });
    for (auto& t : targets)
        if (t) t->onApplicationPause(paused);
}

void Runtime::notifyApplicationQuit() {
    // Collected before any call for the same reason as in notifyApplicationPause.
    std::vector<Ref<Behaviour>> targets;
    forEachLiveComponent(false, [&](Behaviour& b) { targets.emplace_back(&b); });
    for (auto& t : targets)
        if (t) t->onApplicationQuit();
}

}  // namespace engine
