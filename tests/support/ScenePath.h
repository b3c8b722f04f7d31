#pragma once
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"

namespace test_support {

// The object at a path of names from a root of the active scene, else of the persistent one
// ("HUD/CompleteDialog/Cash"), active or not; none if a name is missing.
inline engine::GameObject* objectAt(engine::Runtime& runtime, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const engine::Scene* scene : {&runtime.scenes().activeScene(), &runtime.scenes().persistentScene()})
        for (engine::GameObject* root : scene->rootObjects()) {
            if (root->name() != rootName) continue;
            if (slash == std::string_view::npos) return root;
            engine::Transform* t = root->transform().find(path.substr(slash + 1));
            return t ? &t->gameObject() : nullptr;
        }
    return nullptr;
}

}  // namespace test_support
