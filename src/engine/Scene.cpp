/*
 * Owns a scene's objects in one flat list in creation order, while the tree shape lives only in
 * their transforms. Work on a subtree first walks the transforms to gather its members, then pulls
 * the matching owners out of the list. take and adopt form a pair that carries a subtree into
 * another scene, while erase and clear destroy objects, last created first.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(runtime), name_(std::move(name)), buildIndex_(buildIndex) {
    members_.reserve(64);
    dying_.reserve(64);
}

Scene::~Scene() { clear(); }

GameObject& Scene::createObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    // Passing false keeps the default local pose, so the new object sits at its parent's origin.
    if (parent) object.transform().setParent(parent, false);
    return object;
}

// The result is a snapshot, so a caller can destroy objects while looping over it.
std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    return roots;
}

namespace {
void collect(GameObject& root, std::vector<const GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children()) collect(c->gameObject(), out);
}
}  // namespace

void Scene::moveSubtree(GameObject& root, std::vector<const GameObject*>& members,
                        std::vector<std::unique_ptr<GameObject>>& out) {
    members.clear();
    collect(root, members);
    // Sorted by address for the binary search. Creation order survives because the loop walks
    // objects_, not members.
    std::sort(members.begin(), members.end());
    for (auto& o : objects_)
        if (std::binary_search(members.begin(), members.end(), o.get())) out.push_back(std::move(o));
    // Moved-out entries are null by now and must go, since rootObjects and later searches expect
    // live owners.
    std::erase_if(objects_, [](const auto& o) { return !o; });
}

std::vector<std::unique_ptr<GameObject>> Scene::take(GameObject& root) {
    std::vector<const GameObject*> members;
    std::vector<std::unique_ptr<GameObject>> taken;
    moveSubtree(root, members, taken);
    return taken;
}

void Scene::adopt(std::vector<std::unique_ptr<GameObject>> objects) {
    for (auto& o : objects) {
        o->setScene(*this);
        objects_.push_back(std::move(o));
    }
}

void Scene::erase(GameObject& root) {
    if (Transform* parent = root.transform().parent()) {
        // Detach without touching the (dying) object's world pose.
        root.transform().setParent(nullptr, false);
        (void)parent;
    }
    // Components go before their objects, children before parents.
    if (erasing_) {  // a destructor erasing another subtree: the scratch is in use
        // take works on local vectors, so the outer erase can go on walking dying_ undisturbed.
        auto taken = take(root);
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) it->reset();
        return;
    }
    erasing_ = true;
    moveSubtree(root, members_, dying_);
    for (auto it = dying_.rbegin(); it != dying_.rend(); ++it) it->reset();
    dying_.clear();
    erasing_ = false;
}

void Scene::clear() {
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
    objects_.clear();
}

}  // namespace engine
