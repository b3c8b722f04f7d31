#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Runtime;
class Scene;

// Where scenes come from: the scene files of the build, in build-index order.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual int sceneCount() const = 0;
    virtual std::string sceneName(int buildIndex) const = 0;
    // Builds the scene's objects into `scene` (not yet live). On failure it logs why and
    // returns false; the scene is then thrown away and the running one stays.
    virtual bool build(int buildIndex, Scene& scene) = 0;
};

// A scene load that runs over the next frames; progress goes 0 → 0.9 (built) → 1 (active).
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    int buildIndex() const { return buildIndex_; }

private:
    friend class SceneManager;
    int buildIndex_ = -1;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::unique_ptr<Scene> staged_;
};

// Loads scenes by build index or name, replacing the loaded ones, and keeps the objects that
// were marked to survive scene changes. Every switch sets the time scale to 1 first.
class SceneManager {
public:
    // Told after the new scene has woken (awake and onEnable), before its first start.
    using ActiveSceneChanged = std::function<void(Scene& next)>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    void setSource(std::unique_ptr<SceneSource> source);
    SceneSource* source() const { return source_.get(); }
    int sceneCountInBuildSettings() const;
    int buildIndexOf(std::string_view name) const;  // -1 when not in the build
    std::string sceneName(int buildIndex) const;

    Scene& activeScene() const { return *active_; }
    Scene& persistentScene() const { return *persistent_; }
    void dontDestroyOnLoad(GameObject& object);

    // At the end of this frame. Unknown scenes log an error and change nothing.
    void loadScene(int buildIndex);
    void loadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    // At once, outside the frame (start-up and tests); false when the scene failed to build.
    bool loadSceneNow(int buildIndex);
    bool loadSceneNow(std::string_view name);

    int onActiveSceneChanged(ActiveSceneChanged callback);
    void removeActiveSceneChanged(int id);

    bool isLoading() const { return !queue_.empty(); }

    // Called by the runtime at the end of each frame.
    void processLoads();
    // Destroys every scene, persistent objects included (runtime shutdown).
    void unloadAll();

private:
    bool validIndex(int buildIndex) const;
    std::unique_ptr<Scene> build(int buildIndex);
    void switchTo(std::unique_ptr<Scene> scene);

    Runtime& runtime_;
    std::unique_ptr<SceneSource> source_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::deque<std::shared_ptr<AsyncOperation>> queue_;
    std::vector<std::pair<int, ActiveSceneChanged>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
