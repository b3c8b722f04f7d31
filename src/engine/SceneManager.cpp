/*
 * Keeps two live scenes, the active one that a load replaces and a persistent one that outlives
 * the switch. Load requests wait in a queue that processLoads works through from the front,
 * building a scene off to the side and then switching to it; loadSceneNow takes the same build and
 * switch steps without the queue. A failed build leaves the active scene untouched, because the
 * switch begins only once a complete scene exists.
 */
#include "engine/SceneManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime)
    : runtime_(runtime),
      active_(std::make_unique<Scene>(runtime, "Untitled", -1)),
      persistent_(std::make_unique<Scene>(runtime, "DontDestroyOnLoad", -1)) {
    active_->setLive(true);
    persistent_->setLive(true);
}

// Defined here because the header only forward-declares Scene, and unique_ptr needs the full type
// to delete it.
SceneManager::~SceneManager() = default;

void SceneManager::setSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }

int SceneManager::sceneCountInBuildSettings() const { return source_ ? source_->sceneCount() : 0; }

// The first match wins when two scenes share a name. Without a source the count is 0, so the loop
// never touches source_.
int SceneManager::buildIndexOf(std::string_view name) const {
    for (int i = 0; i < sceneCountInBuildSettings(); ++i)
        if (source_->sceneName(i) == name) return i;
    return -1;
}

std::string SceneManager::sceneName(int buildIndex) const {
    return validIndex(buildIndex) ? source_->sceneName(buildIndex) : std::string{};
}

bool SceneManager::validIndex(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < sceneCountInBuildSettings();
}

// The whole tree moves, even when a child is passed in, since a subtree can't be split between
// scenes.
void SceneManager::dontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object.transform().root()->gameObject();
    // An object already kept is left alone; taking and adopting it again would only move it to the
    // end of the list.
    if (&root->scene() == persistent_.get()) return;
    persistent_->adopt(root->scene().take(*root));
}

void SceneManager::loadScene(int buildIndex) {
    if (!validIndex(buildIndex)) {
        Log::error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build");
        return;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    op->progress_ = 0.9f;  // a plain load builds and switches in one go at the end of the frame
    queue_.push_back(op);
}

void SceneManager::loadScene(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build");
        return;
    }
    loadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    if (!validIndex(buildIndex)) {
        Log::error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    queue_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build");
        return nullptr;
    }
    return loadSceneAsync(index);
}

// Queued loads stay queued and still run later, on top of the scene loaded here.
bool SceneManager::loadSceneNow(int buildIndex) {
    if (!validIndex(buildIndex)) {
        Log::error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build");
        return false;
    }
    auto scene = build(buildIndex);
    if (!scene) return false;
    switchTo(std::move(scene));
    return true;
}

bool SceneManager::loadSceneNow(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build");
        return false;
    }
    return loadSceneNow(index);
}

// The index must already be valid, as source_ is used without a check. On failure the partly built
// scene is destroyed on return, without ever having been live.
std::unique_ptr<Scene> SceneManager::build(int buildIndex) {
    auto scene = std::make_unique<Scene>(runtime_, source_->sceneName(buildIndex), buildIndex);
    if (!source_->build(buildIndex, *scene)) {
        Log::error("Scene '" + scene->name() + "' was not loaded; the current scene stays");
        return nullptr;
    }
    return scene;
}

void SceneManager::processLoads() {
    // One load moves on per frame: an asynchronous one builds in the frame it was asked for
    // and becomes active at the end of the next; a plain one does both at once.
    if (queue_.empty()) return;
    // Only the front entry is worked on. With an asynchronous A and then a plain B queued, the
    // first call builds A, the second switches to A, and the third builds and switches to B.
    auto op = queue_.front();
    if (!op->staged_) {
        op->staged_ = build(op->buildIndex_);
        if (!op->staged_) {
            // Both flags are set, so a caller waiting on isDone stops waiting and can then ask
            // failed.
            op->failed_ = true;
            op->done_ = true;
            queue_.pop_front();
            return;
        }
        // A plain load was queued with 0.9 and an asynchronous one with 0, so this must be read
        // before the next line makes them equal.
        const bool plain = op->progress_ >= 0.9f;
        op->progress_ = 0.9f;
        if (!plain) return;
    }
    // Popped before the switch, so isLoading no longer counts this load while callbacks run, and
    // loads they request line up behind the rest. The local op keeps the operation alive.
    queue_.pop_front();
    switchTo(std::move(op->staged_));
    op->progress_ = 1.0f;
    op->done_ = true;
}

void SceneManager::switchTo(std::unique_ptr<Scene> scene) {
    runtime_.setTimeScale(1.0f);
    std::unique_ptr<Scene> old = std::move(active_);
    for (GameObject* root : old->rootObjects())
        if (root->activeInHierarchy()) runtime_.deactivateTree(*root);
    // The roots are gathered afresh, because the earlier list dates from before deactivation.
    for (GameObject* root : old->rootObjects()) runtime_.destroyNow(*root);
    old.reset();

    active_ = std::move(scene);
    // Must come before the activation loop: objects of a scene that isn't live count as inactive,
    // and the loop would skip them.
    active_->setLive(true);
    runtime_.levelLoaded();
    for (GameObject* root : active_->rootObjects())
        if (root->activeInHierarchy()) runtime_.activateTree(*root);

    // Listeners may unsubscribe while being told; call a copy.
    const auto listeners = listeners_;
    // As a result, a listener removed during this round may still be called once more, and one
    // added now waits for the next switch.
    for (const auto& [id, fn] : listeners) fn(*active_);
}

// The returned id is the handle for removal. Ids count up from 1 and aren't reused after a
// removal.
int SceneManager::onActiveSceneChanged(ActiveSceneChanged callback) {
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(callback));
    return id;
}

void SceneManager::removeActiveSceneChanged(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::unloadAll() {
    // Pending loads are dropped first. A caller still holding one of these operations will not see
    // it become done.
    queue_.clear();
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        if (!scene) continue;
        for (GameObject* root : scene->rootObjects())
            if (root->activeInHierarchy()) runtime_.deactivateTree(*root);
        for (GameObject* root : scene->rootObjects()) runtime_.destroyNow(*root);
    }
}

}  // namespace engine
