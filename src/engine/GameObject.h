#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Arg.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Behaviour;
class Runtime;
class Scene;
class TypeInfo;

enum class SendMode { RequireReceiver, DontRequireReceiver };

// A scene object: a name, a tag, a layer, an active flag, a transform and its components.
// Objects are created through a Scene (or Runtime::instantiate) and owned by it.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);  // 0..31

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Runtime& runtime() const;

    // Destroy() has been asked for; the object goes at the end of the frame.
    bool isDestroying() const { return destroying_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    Behaviour& addComponent(std::unique_ptr<Behaviour> component);

    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then children depth first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* c : transform_.children()) c->gameObject().getComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        getComponentsInChildren(out, includeInactive);
        return out;
    }
    // Self first, then each parent.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* found = t->gameObject().getComponent<T>()) return found;
        return nullptr;
    }

    // Calls the named method on every component of this object that answers to it.
    // Inactive objects receive nothing; disabled components do.
    bool sendMessage(std::string_view method, const Arg& arg = {}, SendMode mode = SendMode::RequireReceiver);
    // The same on this object and then each of its parents.
    bool sendMessageUpwards(std::string_view method, const Arg& arg = {}, SendMode mode = SendMode::RequireReceiver);
    // The same on this object and every active descendant.
    bool broadcastMessage(std::string_view method, const Arg& arg = {}, SendMode mode = SendMode::RequireReceiver);

    // Engine internals.
    Behaviour& attach(std::unique_ptr<Behaviour> component);
    void removeComponent(Behaviour& component);
    void parentChanged();
    void setScene(Scene& scene) { scene_ = &scene; }
    void markDestroying() { destroying_ = true; }
    bool deliver(std::string_view method, const Arg& arg);

private:
    bool broadcastInto(std::string_view method, const Arg& arg);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Behaviour>> components_;
};

}  // namespace engine
