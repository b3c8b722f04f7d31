#include "platform/ui/FocusLinks.h"

#include "engine/Registration.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

STEADY_REGISTER(FocusLinks) {
    r.field("left", &FocusLinks::left).field("right", &FocusLinks::right).field("up", &FocusLinks::up).field("down", &FocusLinks::down);
}

}  // namespace engine::ui
