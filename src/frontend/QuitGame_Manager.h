#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

// The quit dialog's promoted game: each time the dialog is shown one tile of `Games`, drawn at
// random, is shown and the others hidden.
class QuitGame_Manager : public engine::Behaviour {
public:
    std::vector<engine::ObjectRef> Games;

    void OpenLink(const std::string& url);

protected:
    void onEnable() override;
};
