#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {

// A prefab loaded as an asset (an AssetRef<Prefab> field, or PrefabLibrary::load): its object
// tree, built once and kept out of every live scene, so it never wakes. Game code spawns copies:
//   runtime.instantiate(prefab->root(), position, rotation);
class Prefab {
public:
    Prefab(std::string path, GameObject& root) : path_(std::move(path)), root_(&root) {}

    // As written in the data: "props/bottle".
    const std::string& path() const { return path_; }
    // The template; it lives as long as the runtime that loaded it.
    GameObject& root() const;

private:
    std::string path_;
    Ref<GameObject> root_;
};

}  // namespace engine
