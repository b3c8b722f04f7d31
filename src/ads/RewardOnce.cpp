/*
 * Builds a callback whose copies share one atomic flag: the first call swaps it to true and queues
 * the promised reward, and later calls find it true and return.
 */
#include "ads/RewardOnce.h"

#include <atomic>
#include <memory>

#include "ads/MainThreadHandleWork.h"
#include "engine/Log.h"

std::function<void(const engine::ads::Reward&)> RewardOnce::handler(std::string rewardType, int rewardAmount) {
    auto granted = std::make_shared<std::atomic<bool>>(false);
    return [granted, rewardType = std::move(rewardType), rewardAmount](const engine::ads::Reward& reward) {
        if (granted->exchange(true)) return;
        engine::Log::info("Rewarded ad granted a reward: " + std::to_string(reward.amount) + " " + reward.type);
        MainThreadHandleWork::GiveReward(rewardType, rewardAmount);
    };
}
