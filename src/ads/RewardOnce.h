#pragma once
#include <functional>
#include <string>

#include "platform/ads_sdk/AdTypes.h"

// The earned-reward handler of one show of a rewarded ad. It holds the reward the game promised
// when it asked for the show (never the SDK's own amount, which is only logged), and hands it to
// the main loop the first time the SDK reports it: a second report of the same show, from
// whichever thread, credits nothing. Closing the ad never credits; so the order in which close and
// reward arrive does not matter.
class RewardOnce {
public:
    // `what` names the format in the log line ("Rewarded ad granted a reward: 10 Reward").
    static std::function<void(const engine::ads::Reward&)> handler(std::string rewardType, int rewardAmount,
                                                                   std::string what = "Rewarded ad");
};
