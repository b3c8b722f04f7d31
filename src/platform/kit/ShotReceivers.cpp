/*
 * Keeps one function per receiver kind and offers a struck object to them in enum order until one
 * takes it; adding a kind again replaces its function.
 */
#include "platform/kit/ShotReceivers.h"

#include "engine/Log.h"

namespace engine::kit {

std::array<ShotReceivers::Receive, kShotReceiverCount>& ShotReceivers::table() {
    // Built on first use, so `add` works during static initialisation, whichever file runs first.
    static std::array<Receive, kShotReceiverCount> receivers{};
    return receivers;
}

bool ShotReceivers::add(ShotReceiver kind, Receive receive) {
    table()[static_cast<std::size_t>(kind)] = receive;
    return true;
}

bool ShotReceivers::deliver(GameObject& target) {
    const auto& receivers = table();
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        if (!receivers[i] || !receivers[i](target)) continue;
        const auto kind = static_cast<ShotReceiver>(i);
        if (kind == ShotReceiver::RagdollSwitch || kind == ShotReceiver::BodyPart) Log::info("Death");
        return true;
    }
    return false;
}

}  // namespace engine::kit
