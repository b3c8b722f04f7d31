/*
 * Waits out a delay, starts an asynchronous scene load and mirrors its progress on the panel until
 * the load ends. A request passes `begin`, which raises `requested_` and makes sure the panel is
 * active; a routine then waits and hands the operation to `track`, and `update` polls it each
 * frame. Success destroys the panel, while failure hides it and lets it be asked again.
 */
#include "level/Loading.h"

#include <algorithm>
#include <charconv>

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void Loading::LoadLevel(int level, float delay) {
    if (begin()) startRoutine(loadByIndex(level, delay));
}

void Loading::LoadLevel(const std::string& level, float delay) {
    if (begin()) startRoutine(loadByName(level, delay));
}

// A panel runs one load: a second request while the first is under way would switch twice.
bool Loading::begin() {
    if (requested_) {
        engine::Log::warning("Loading on '" + gameObject().name() + "' is already loading a scene");
        return false;
    }
    // Activated before the hierarchy check: the panel's own flag can be on while a hidden parent
    // still keeps it from running.
    gameObject().setActive(true);
    if (!gameObject().activeInHierarchy()) {
        engine::Log::error("Loading on '" + gameObject().name() + "' cannot load: its panel sits under a hidden object");
        return false;
    }
    requested_ = true;
    return true;
}

// The interstitial is asked for before the load starts here, and after it in `loadByName`.
engine::Routine Loading::loadByIndex(int level, float delay) {
    co_await engine::seconds(delay);
    showInterstitial();
    track(scenes().loadSceneAsync(level), "build index " + std::to_string(level));
}

// `level` is taken by value because the routine outlives the call that started it; a reference
// could dangle after the wait.
engine::Routine Loading::loadByName(std::string level, float delay) {
    co_await engine::seconds(delay);
    track(scenes().loadSceneAsync(level), "'" + level + "'");
    showInterstitial();
}

void Loading::showInterstitial() {
    if (AdsManager* ads = AdsManager::Instance(runtime())) ads->ShowAds(false);
}

void Loading::track(std::shared_ptr<engine::AsyncOperation> load, const std::string& scene) {
    if (!load) return giveUp("scene " + scene + " could not be loaded");
    a = std::move(load);
}

void Loading::onEnable() {
    if (loadingBar) loadingBar->setFillAmount(0);
    if (LoadingCounter) LoadingCounter->text = "0 %";
}

void Loading::update() {
    // Nothing to poll until the delay has passed and `track` has stored the operation.
    if (!a) return;
    if (a->failed()) return giveUp("the scene load failed");
    if (loadingBar) loadingBar->setFillAmount(a->progress());
    if (LoadingCounter) formatProgress(a->progress(), LoadingCounter->text);
    if (a->isDone()) {
        a.reset();
        requested_ = false;
        runtime().destroy(gameObject());
    }
}

// 12.3456 shows as "12.3 %"; written in place, so the per-frame update allocates nothing.
void Loading::formatProgress(float progress, std::string& out) {
    char digits[64];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, progress * 100, std::chars_format::fixed);
    // At most four characters are kept: 100 gives "100 %" and 5.25 gives "5.25 %"; a failed
    // conversion leaves only " %".
    const size_t length = error == std::errc{} ? std::min<size_t>(static_cast<size_t>(end - digits), 4) : 0;
    out.assign(digits, length);
    out += " %";
}

// A panel left up over a load that never comes would hold the player on it for good.
void Loading::giveUp(const std::string& why) {
    engine::Log::error("Loading on '" + gameObject().name() + "': " + why + "; the panel closes");
    a.reset();
    requested_ = false;
    gameObject().setActive(false);
}

STEADY_REGISTER(Loading) {
    r.field("loadingBar", &Loading::loadingBar)
        .field("LoadingCounter", &Loading::LoadingCounter)
        .method("LoadLevel", static_cast<void (Loading::*)(int)>(&Loading::LoadLevel))
        .method("LoadLevel", static_cast<void (Loading::*)(const std::string&)>(&Loading::LoadLevel));
}
