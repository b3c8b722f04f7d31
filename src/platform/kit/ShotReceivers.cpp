#include "platform/kit/ShotReceivers.h"

#include "engine/Log.h"

namespace engine::kit {

std::array<ShotReceivers::Entry, kShotReceiverCount>& ShotReceivers::table() {
    static std::array<Entry, kShotReceiverCount> receivers{};
    return receivers;
}

bool ShotReceivers::add(ShotReceiver kind, Receive receive) {
    table()[static_cast<std::size_t>(kind)] = Entry{receive, nullptr};
    return true;
}

bool ShotReceivers::add(ShotReceiver kind, ReceiveHit receive) {
    table()[static_cast<std::size_t>(kind)] = Entry{nullptr, receive};
    return true;
}

ShotOutcome ShotReceivers::deliver(GameObject& target, const ShotHit& hit) {
    const auto& receivers = table();
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        const Entry& entry = receivers[i];
        ShotOutcome outcome = ShotOutcome::None;
        if (entry.withHit) outcome = entry.withHit(target, hit);
        else if (entry.plain && entry.plain(target)) outcome = ShotOutcome::Hit;
        if (outcome == ShotOutcome::None) continue;
        const auto kind = static_cast<ShotReceiver>(i);
        if (kind == ShotReceiver::RagdollSwitch || kind == ShotReceiver::BodyPart) Log::info("Death");
        return outcome;
    }
    return ShotOutcome::None;
}

}  // namespace engine::kit
