/*
 * Registers the log component's handlers under the string names that clip events such as "Hit" and
 * "Count" use to reach them.
 */
#include "engine/Registration.h"
#include "platform/anim/AnimFixture.h"

namespace anim_test {

STEADY_REGISTER(EventLog) {
    r.method("Hit", &EventLog::Hit)
        .method("Count", &EventLog::Count)
        .method("InIdle", &EventLog::InIdle)
        .method("PickUpBottle", &EventLog::PickUpBottle)
        .method("ThrowBottle", &EventLog::ThrowBottle);
}

}  // namespace anim_test
