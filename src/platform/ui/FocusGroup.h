#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::ui {

class Selectable;

// Marks a menu or dialog whose widgets a gamepad (or the arrow keys) can work: the selectables
// under an active group take focus. Screens without one, such as the game view's touch
// controls, leave the pad's buttons to the game. `firstSelected` is where focus lands when it
// enters the group; without it, the widget nearest the middle of the screen. A `modal` group
// keeps focus to itself while it is shown, for a popup that leaves other widgets on screen.
class FocusGroup : public Behaviour {
public:
    Ref<Selectable> firstSelected;
    bool modal = false;
};

}  // namespace engine::ui
