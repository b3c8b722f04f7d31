#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Rigidbody;

// Holds the rigid body on its object to `connectedBody` at `anchor` (a point in its own
// object's frame), as a shoulder or a knee holds: the two may swing apart by up to `swingLimit`
// degrees and twist about `axis` (its own frame) by up to `twistLimit`. The joint holds while
// both bodies move under physics (a kinematic pair follows its transforms anyway) and takes
// the pose they are in when it starts to hold as its middle.
class CharacterJoint : public Behaviour {
public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0};
    Vec3 axis{0, 1, 0};
    float swingLimit = 45;  // degrees
    float twistLimit = 20;  // degrees

    // Holding now: both bodies in the world and moving under physics.
    bool holding() const { return holding_; }

    // World plumbing.
    void setHolding(bool holding) { holding_ = holding; }
    int slot() const { return slot_; }
    void setSlot(int slot) { slot_ = slot; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool holding_ = false;
    int slot_ = -1;
};

}  // namespace engine
