#include "engine/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { clear(); }

GameObject& Scene::createObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) object.transform().setParent(parent, false);
    return object;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    return roots;
}

namespace {
void collect(GameObject& root, std::unordered_set<const GameObject*>& out) {
    out.insert(&root);
    for (Transform* c : root.transform().children()) collect(c->gameObject(), out);
}
}  // namespace

std::vector<std::unique_ptr<GameObject>> Scene::take(GameObject& root) {
    std::unordered_set<const GameObject*> subtree;
    collect(root, subtree);
    std::vector<std::unique_ptr<GameObject>> taken;
    for (auto& o : objects_)
        if (subtree.count(o.get())) taken.push_back(std::move(o));
    std::erase_if(objects_, [](const auto& o) { return !o; });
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
    auto taken = take(root);
    // Components go before their objects, children before parents.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) it->reset();
}

void Scene::clear() {
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
    objects_.clear();
}

}  // namespace engine
