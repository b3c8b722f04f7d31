#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Runtime;
class Transform;

// A loaded scene: its objects (all of them, roots and children, in creation order). A scene
// under construction is not live: its objects count as inactive until the scene manager
// activates it, so a scene that fails to build never ran any of its components.
class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Runtime& runtime() const { return runtime_; }
    bool isLive() const { return live_; }

    // A new object in this scene, under `parent` when given (which must be in this scene).
    GameObject& createObject(std::string name, Transform* parent = nullptr);

    std::vector<GameObject*> rootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Engine internals: moving subtrees between scenes and removing them.
    void setLive(bool live) { live_ = live; }
    std::vector<std::unique_ptr<GameObject>> take(GameObject& root);
    void adopt(std::vector<std::unique_ptr<GameObject>> objects);
    void erase(GameObject& root);
    void clear();

private:
    // Moves the objects of `root`'s subtree, in creation order, from objects_ to `out`.
    void moveSubtree(GameObject& root, std::vector<const GameObject*>& members,
                     std::vector<std::unique_ptr<GameObject>>& out);

    Runtime& runtime_;
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Scratch of erase, kept so destroying objects in play allocates nothing.
    std::vector<const GameObject*> members_;
    std::vector<std::unique_ptr<GameObject>> dying_;
    bool erasing_ = false;
};

}  // namespace engine
