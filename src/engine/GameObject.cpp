/*
 * Carries active state and by-name calls through the transform hierarchy. Whether an object is
 * active is worked out on demand from its scene and parent chain, and setActive() tells the
 * Runtime about effective changes only. The three message calls share deliver() for one object and
 * report() for the missing-receiver error; they differ in which transforms they walk. Components
 * join through attach(), which sets their owner before the Runtime hears of them.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/TypeInfo.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Runtime& GameObject::runtime() const { return scene_->runtime(); }

void GameObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

bool GameObject::activeInHierarchy() const {
    if (!scene_->isLive()) return false;
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Sampled before and after the write, because under an inactive parent both values are false:
    // the flag changes, but no tree is activated or deactivated.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (was == now) return;
    if (now) runtime().activateTree(*this);
    else runtime().deactivateTree(*this);
}

Behaviour& GameObject::addComponent(std::unique_ptr<Behaviour> component) { return attach(std::move(component)); }

Behaviour& GameObject::attach(std::unique_ptr<Behaviour> component) {
    component->gameObject_ = this;
    // Taken before the move, which leaves `component` null.
    Behaviour& ref = *component;
    components_.push_back(std::move(component));
    runtime().attached(ref);
    return ref;
}

void GameObject::removeComponent(Behaviour& component) {
    // Erasing the owning pointer destroys the component, so the caller's reference is dead
    // afterwards. A component of another object matches nothing.
    std::erase_if(components_, [&](const auto& c) { return c.get() == &component; });
}

void GameObject::parentChanged() {
    // An object follows its new parent into the parent's scene.
    Transform* parent = transform_.parent();
    if (parent && &parent->gameObject().scene() != scene_) {
        Scene& target = parent->gameObject().scene();
        target.adopt(scene_->take(*this));
    }
}

bool GameObject::deliver(std::string_view method, const Arg& arg) {
    bool received = false;
    // Index and size are read afresh each pass: a called method may add a component and reallocate
    // the vector. One added this way is reached by the same delivery.
    for (size_t i = 0; i < components_.size(); ++i) {
        Behaviour& b = *components_[i];
        const TypeInfo* info = b.typeInfo();
        if (!info) continue;
        if (const MethodInfo* m = info->findMethod(method, argKind(arg))) {
            m->call(b, arg);
            received = true;
        }
    }
    return received;
}

namespace {
bool report(bool received, std::string_view method, SendMode mode) {
    if (!received && mode == SendMode::RequireReceiver)
        Log::error("SendMessage " + std::string(method) + " has no receiver!");
    return received;
}
}  // namespace

bool GameObject::sendMessage(std::string_view method, const Arg& arg, SendMode mode) {
    // An inactive object counts as having no receiver, so RequireReceiver logs an error for it
    // too.
    const bool received = activeInHierarchy() && deliver(method, arg);
    return report(received, method, mode);
}

bool GameObject::sendMessageUpwards(std::string_view method, const Arg& arg, SendMode mode) {
    bool received = false;
    // An inactive object is skipped, but its parents may be active, so the climb goes on.
    // deliver() stands left of `||` so that an earlier success doesn't short-circuit later calls.
    for (Transform* t = &transform_; t; t = t->parent())
        if (t->gameObject().activeInHierarchy()) received = t->gameObject().deliver(method, arg) || received;
    return report(received, method, mode);
}

bool GameObject::broadcastInto(std::string_view method, const Arg& arg) {
    // Cuts off the whole subtree, since no descendant of an inactive object is active.
    if (!activeInHierarchy()) return false;
    bool received = deliver(method, arg);
    // Receivers may add or remove children; walk a copy.
    const std::vector<Transform*> children = transform_.children();
    for (Transform* c : children) received = c->gameObject().broadcastInto(method, arg) || received;
    return received;
}

bool GameObject::broadcastMessage(std::string_view method, const Arg& arg, SendMode mode) {
    return report(broadcastInto(method, arg), method, mode);
}

}  // namespace engine
