#include "core/MessagePopups.h"

#include "engine/Behaviour.h"
#include "engine/Runtime.h"

MessagePopups* MessagePopups::of(const engine::Runtime& runtime) {
    MessagePopups* found = nullptr;
    runtime.forEachLiveComponent(false, [&](engine::Behaviour& b) {
        if (!found) found = dynamic_cast<MessagePopups*>(&b);
    });
    return found;
}
