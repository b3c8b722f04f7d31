#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

// Would report each contact of its object (its name and the speed of the contact) to the
// spreadsheet client's cloud save. Uploading is off in this game, and the client has no save
// operation, so contacts are counted here and go nowhere else.
class BounceCounter : public engine::Behaviour {
public:
    engine::ObjectRef conn;  // the object carrying the spreadsheet data client
    bool trackBounces = true;

    int bounces() const { return bounces_; }

protected:
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    int bounces_ = 0;
};
