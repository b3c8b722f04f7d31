/*
 * Raises onClick for each press passed to onPress and registers that event as a field.
 */
#include "platform/ui/Button.h"

#include "engine/Registration.h"

namespace engine::ui {

void Button::onPress() { onClick.invoke(); }

STEADY_REGISTER(Button) { r.base<Selectable>().field("onClick", &Button::onClick); }

}  // namespace engine::ui
