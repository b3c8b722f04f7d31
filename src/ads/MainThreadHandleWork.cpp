#include "ads/MainThreadHandleWork.h"

#include <utility>

#include "ads/AdsManager.h"
#include "core/Constants.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "platform/dispatch/MainThreadDispatcher.h"

std::string MainThreadHandleWork::rewardType;
int MainThreadHandleWork::reward = 0;
bool MainThreadHandleWork::UserClosedAd = false;
engine::Ref<MainThreadHandleWork> MainThreadHandleWork::instance;
std::atomic<engine::MainThreadDispatcher*> MainThreadHandleWork::dispatcher_{nullptr};

// The first bridge of a world serves it; a copy that comes with a scene loaded again (the splash
// scene's, whose first copy is kept) leaves the hand-off to it, and going does not cut it off.
void MainThreadHandleWork::awake() {
    if (MainThreadHandleWork* first = instance.get(); first && first != this && &first->runtime() == &runtime()) return;
    instance.reset(this);
    auto* dispatcher = runtime().services().find<engine::MainThreadDispatcher>();
    if (!dispatcher) dispatcher = &engine::MainThreadDispatcher::install(runtime());
    dispatcher_.store(dispatcher);
}

void MainThreadHandleWork::onDestroy() {
    if (instance.get() != this) return;
    instance.reset();
    auto* mine = runtime().services().find<engine::MainThreadDispatcher>();
    dispatcher_.compare_exchange_strong(mine, nullptr);
}

template <class Step>
bool MainThreadHandleWork::handOff(const char* what, Step step) {
    engine::MainThreadDispatcher* dispatcher = dispatcher_.load();
    if (!dispatcher) {
        engine::Log::error(std::string("no main-thread dispatcher: ") + what + " lost");
        return false;
    }
    // The step owns its moved-in arguments and gets its runtime from the dispatcher, so it does
    // not depend on the component instance.
    dispatcher->enqueue([dispatcher, step = std::move(step)]() mutable { step(dispatcher->runtime()); });
    return true;
}

bool MainThreadHandleWork::GiveReward(std::string _rewardType, int _reward) {
    return handOff("reward", [type = std::move(_rewardType), _reward](engine::Runtime& runtime) {
        rewardType = type;
        reward = _reward;
        Constants::RewardedAd(runtime, rewardType, reward);
    });
}

bool MainThreadHandleWork::RewardedShowFailed(std::string _rewardType, int _reward, bool _userClosedAd) {
    return handOff("failure report", [type = std::move(_rewardType), _reward, _userClosedAd](engine::Runtime& runtime) {
        rewardType = type;
        reward = _reward;
        UserClosedAd = _userClosedAd;
        Constants::RewardedAdFailedShow(runtime, rewardType, reward, UserClosedAd);
    });
}

// True means the step was queued, not that a load began: AdsManager is looked up when the step
// runs, and if there is none by then the request ends quietly.
bool MainThreadHandleWork::RequestSdkInterstitial() {
    return handOff("interstitial load", [](engine::Runtime& runtime) {
        if (auto* ads = AdsManager::Instance(runtime)) ads->RequestAndLoadInterstitialAd();
    });
}

bool MainThreadHandleWork::RequestAndLoadSdkRewardedAd() {
    return handOff("rewarded ad load", [](engine::Runtime& runtime) {
        if (auto* ads = AdsManager::Instance(runtime)) ads->RequestAndLoadRewardedAd();
    });
}

bool MainThreadHandleWork::RequestAndLoadRewardedInterstitialAd() {
    return handOff("rewarded interstitial load", [](engine::Runtime& runtime) {
        if (auto* ads = AdsManager::Instance(runtime)) ads->RequestAndLoadRewardedInterstitialAd();
    });
}

STEADY_REGISTER(MainThreadHandleWork) { (void)r; }
