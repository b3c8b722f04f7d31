#pragma once
#include <string>
#include <string_view>

#include "engine/Value.h"

namespace engine {

class BuildContext;
class GameObject;
class PrefabLibrary;
class Scene;
class Transform;

// Turns the objects of scene data into game objects of a scene that is not live, so nothing
// wakes while they are made. Keeps going after an error to report as many as it can; the
// caller throws the scene away when the context has failed.
class ObjectBuilder {
public:
    // Without a prefab library, prefab references are errors.
    ObjectBuilder(BuildContext& ctx, Scene& scene, PrefabLibrary* prefabs);

    // A scene file: {"name": "Main", "objects": [...]}. A given name must be `expectedName`
    // when that is not empty.
    void buildScene(const Value& file, std::string_view expectedName);

    // One object or prefab instance at the context's current place, under `parent`; nullptr
    // when not even a stand-in could be made.
    GameObject* build(const Value& object, Transform* parent);

private:
    GameObject* buildPlain(const Value& object, Transform* parent);
    GameObject* buildInstance(const Value& object, Transform* parent);
    GameObject* expand(const std::string& path, Transform* parent);
    void applyProperties(GameObject& object, const Value& data);
    void readComponents(GameObject& object, const Value& components);
    void readComponent(GameObject& object, const std::string& typeName, const Value& fields);
    void buildChildren(GameObject& object, const Value& children);

    BuildContext& ctx_;
    Scene& scene_;
    PrefabLibrary* prefabs_;
};

}  // namespace engine
