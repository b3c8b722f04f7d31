#include "platform/ui/FocusGroup.h"

#include "engine/Registration.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

STEADY_REGISTER(FocusGroup) { r.field("firstSelected", &FocusGroup::firstSelected).field("modal", &FocusGroup::modal); }

}  // namespace engine::ui
