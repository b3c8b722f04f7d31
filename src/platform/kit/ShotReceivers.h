#pragma once
#include <array>
#include <cstddef>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace engine::kit {

// What a shot of the player's weapon may find on an object of the target layer, in the order
// the weapon tries them: the first one the object carries takes the hit, the rest are skipped.
enum class ShotReceiver {
    Prop,           // a breakable prop, told that the player broke it
    Barrel,
    HangingLamp,
    StandingLamp,
    RagdollSwitch,  // a friendly character's whole body
    BodyPart,       // one hit location of a character
};
constexpr std::size_t kShotReceiverCount = 6;

// Where and which way the shot struck.
struct ShotHit {
    Vec3 point{0};
    Vec3 direction{0, 0, 1};  // unit
};

// What the shot did, for the player's hit feedback.
enum class ShotOutcome {
    None,      // nothing on the object took it
    Hit,       // something took it; whether it broke shows by it going away
    Kill,      // a soldier fell
    Headshot,  // a soldier fell to a shot in the head
};

// The game's side of the weapon's hit routine. The kit knows the order, the game the
// components: each game library registers its receivers from a static initialiser, as
// components register their types, so the kit never depends on game code.
//   [[maybe_unused]] static const bool hooked = ShotReceivers::add(ShotReceiver::Prop, &breakProp);
// The table is written before main and read-only afterwards.
class ShotReceivers {
public:
    // Calls what the object carries and returns true; false when it carries nothing of the kind.
    using Receive = bool (*)(GameObject& target);
    // The same, told where the shot struck and saying what it did.
    using ReceiveHit = ShotOutcome (*)(GameObject& target, const ShotHit& hit);

    static bool add(ShotReceiver kind, Receive receive);
    static bool add(ShotReceiver kind, ReceiveHit receive);
    // The first receiver present takes the hit; a hit on a character writes "Death" to the log.
    // None when the object carries none.
    static ShotOutcome deliver(GameObject& target, const ShotHit& hit);
    static bool deliver(GameObject& target) { return deliver(target, ShotHit{}) != ShotOutcome::None; }

private:
    struct Entry {
        Receive plain = nullptr;
        ReceiveHit withHit = nullptr;
    };
    static std::array<Entry, kShotReceiverCount>& table();
};

}  // namespace engine::kit
