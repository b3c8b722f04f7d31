#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Layer masks: bit n selects layer n (0..31).
using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// Layer 2 is "Ignore Raycast": queries skip it unless a mask names it.
constexpr int kIgnoreRaycastLayer = 2;
constexpr LayerMask kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
constexpr LayerMask layerBit(int layer) { return 1u << static_cast<unsigned>(layer & 31); }

// How a push is given to a rigid body.
enum class ForceMode {
    Force,           // mass-dependent, spread over the next physics step
    Acceleration,    // mass-independent, spread over the next physics step
    Impulse,         // mass-dependent, at once
    VelocityChange,  // mass-independent, at once
};

// Whether a query reports trigger colliders: as the world's setting says, never, or always.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

// One hit of a ray, line or sphere sweep. The references read empty once the collider or body
// is destroyed, so a hit may be kept across frames.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the body the collider belongs to, if any
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;

    GameObject* gameObject() const;
    Transform* transform() const;
};

// One point where two colliders touch, seen from the side that receives it: the normal points
// from the other collider towards this one.
struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What onCollisionEnter / onCollisionExit receive: the other side of the contact. `contacts`
// lives only for the duration of the call (exits carry none).
struct Collision {
    Collider* collider = nullptr;    // the other collider
    GameObject* gameObject = nullptr;  // its object
    Rigidbody* rigidbody = nullptr;  // its body, if any
    // The other body's velocity minus this one's, just before the contact.
    Vec3 relativeVelocity{0};
    std::span<const ContactPoint> contacts;

    Transform& transform() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;
};

}  // namespace engine
