/*
 * Gives engine tests scenes built in memory and a common frame length. Builders are added in
 * order, and a scene's place in that order is its build index.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace engine_test {

// Scenes built by functions instead of files, so engine tests need no loader.
class ScriptedScenes : public engine::SceneSource {
public:
    using Builder = std::function<bool(engine::Scene&)>;

    void add(std::string name, Builder build) { scenes_.emplace_back(std::move(name), std::move(build)); }

    int sceneCount() const override { return static_cast<int>(scenes_.size()); }
    std::string sceneName(int buildIndex) const override { return scenes_.at(static_cast<size_t>(buildIndex)).first; }
    // Returns the builder's own result, where false means the scene failed. An index outside the
    // list makes at() throw std::out_of_range.
    bool build(int buildIndex, engine::Scene& scene) override {
        return scenes_.at(static_cast<size_t>(buildIndex)).second(scene);
    }

private:
    std::vector<std::pair<std::string, Builder>> scenes_;
};

constexpr float kStep = 1.0f / 60.0f;

}  // namespace engine_test
