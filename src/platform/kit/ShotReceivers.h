#pragma once
#include <array>
#include <cstddef>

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

// The game's side of the weapon's hit routine. The kit knows the order, the game the
// components: each game library registers its receivers from a static initialiser, as
// components register their types, so the kit never depends on game code.
//   [[maybe_unused]] static const bool hooked = ShotReceivers::add(ShotReceiver::Prop, &breakProp);
// The table is written before main and read-only afterwards.
class ShotReceivers {
public:
    // Calls what the object carries and returns true; false when it carries nothing of the kind.
    using Receive = bool (*)(GameObject& target);

    static bool add(ShotReceiver kind, Receive receive);
    // The first receiver present takes the hit; a hit on a character writes "Death" to the log.
    // False when the object carries none.
    static bool deliver(GameObject& target);

private:
    static std::array<Receive, kShotReceiverCount>& table();
};

}  // namespace engine::kit
