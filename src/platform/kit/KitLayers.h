#pragma once

namespace engine::kit {

// Fallen soldiers lie on this layer. The player's shots and footsteps pass through it and no
// soldier's sight or gun tests it, so a body on the ground neither shields the living nor
// trips the player.
inline constexpr int kRagdollLayer = 9;

}  // namespace engine::kit
