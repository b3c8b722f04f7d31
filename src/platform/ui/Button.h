#pragma once
#include "engine/Event.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

// A push button: a click raises `onClick` with no argument.
class Button : public Selectable {
public:
    Event onClick;

protected:
    void onPress() override;
};

}  // namespace engine::ui
