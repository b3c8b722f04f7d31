#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine::ui {
class Text;
}

// Types the text of the widget on its object out again, one character every `textTimer`
// seconds of game time, once per creation.
class TyperWriter : public engine::Behaviour {
public:
    float textTimer = 0;

protected:
    void awake() override;

private:
    engine::Routine typeStory();

    engine::Ref<engine::ui::Text> txt;
    std::string story;
};
