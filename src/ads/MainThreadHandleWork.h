#pragma once
#include <atomic>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class MainThreadDispatcher;
}

// The bridge from the ads SDK's thread to the main loop. Each operation may be called from any
// thread; it queues one step on the main-thread dispatcher, and the step reaches the ad manager
// (or the reward handlers) during the next frame. The component is made in the splash scene,
// before the SDK starts, and kept across scenes.
//
// Each queued step carries its own arguments: the static fields are written on the main loop
// when a step runs, so two hand-offs in one frame each deliver what they were given and the SDK's
// thread never writes a field the main loop reads.
class MainThreadHandleWork : public engine::Behaviour {
public:
    // The arguments of the last hand-off that ran (main loop only).
    static std::string rewardType;
    static int reward;
    static bool UserClosedAd;
    // Set when the component is created.
    static engine::Ref<MainThreadHandleWork> instance;

    // Any thread. Each returns false when no dispatcher is there to take the step (it is lost).
    static bool GiveReward(std::string _rewardType, int _reward);
    static bool RewardedShowFailed(std::string _rewardType, int _reward, bool _userClosedAd);
    static bool RequestSdkInterstitial();
    static bool RequestAndLoadSdkRewardedAd();
    static bool RequestAndLoadRewardedInterstitialAd();

protected:
    void awake() override;
    void onDestroy() override;

private:
    template <class Step>
    static bool handOff(const char* what, Step step);

    // The dispatcher of the world that made the component; read from any thread.
    static std::atomic<engine::MainThreadDispatcher*> dispatcher_;
};
