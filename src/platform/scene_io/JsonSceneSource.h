#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "platform/scene_io/DataFolder.h"
#include "platform/scene_io/LoadError.h"

namespace engine {

class Runtime;

// The scenes of the build: data/scenes/build.json lists them, {"scenes": ["Splash", "Main"]},
// the build index being the position; scene N is data/scenes/N.json. A build.json with any
// error gives no scenes at all rather than shifted indices.
class JsonSceneSource : public SceneSource {
public:
    JsonSceneSource(Runtime& runtime, std::filesystem::path dataDir);

    // What was wrong with build.json, if anything.
    const LoadErrors& errors() const { return errors_; }
    const DataFolder& folder() const { return folder_; }

    int sceneCount() const override { return static_cast<int>(names_.size()); }
    std::string sceneName(int buildIndex) const override;
    // Logs every error as "file: /pointer: problem" and returns false when there is one.
    bool build(int buildIndex, Scene& scene) override;
    // The same, with the errors handed back instead of logged.
    bool build(int buildIndex, Scene& scene, LoadErrors& errors);

private:
    void readBuildList();

    Runtime& runtime_;
    DataFolder folder_;
    std::vector<std::string> names_;
    LoadErrors errors_;
};

}  // namespace engine
