#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"

// A menu button for an optional scene (the firing range): it stays on screen only while the
// scene is in the build list, and pressing it loads the scene behind the loading panel.
class BuildSceneButton : public engine::Behaviour {
public:
    std::string sceneName;
    engine::ObjectRef loading;

    void LoadScene();

protected:
    void awake() override;
};
