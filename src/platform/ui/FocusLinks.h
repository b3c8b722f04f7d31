#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::ui {

class Selectable;

// Where gamepad focus goes from the widget on this object when the spatial guess would not do
// (a list beside a panel that shows one of several entries): for each direction, the widgets
// to try in order; the first that can take focus wins. An empty list, or none that can, leaves
// the move to the spatial rule.
class FocusLinks : public Behaviour {
public:
    std::vector<Ref<Selectable>> left;
    std::vector<Ref<Selectable>> right;
    std::vector<Ref<Selectable>> up;
    std::vector<Ref<Selectable>> down;
};

}  // namespace engine::ui
