#include "ads/RewardOnce.h"

#include <atomic>
#include <memory>

#include "ads/MainThreadHandleWork.h"
#include "engine/Log.h"

std::function<void(const engine::ads::Reward&)> RewardOnce::handler(std::string rewardType, int rewardAmount,
                                                             std::string what) {
    auto granted = std::make_shared<std::atomic<bool>>(false);
    return [granted, rewardType = std::move(rewardType), rewardAmount, what = std::move(what)](const engine::ads::Reward& reward) {
        if (granted->exchange(true)) return;
        engine::Log::info(what + " granted a reward: " + std::to_string(reward.amount) + " " + reward.type);
        MainThreadHandleWork::GiveReward(rewardType, rewardAmount);
    };
}
