#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"

// A panel whose buttons close or pause it, quit the game, go home, restart or change the
// scene. Scene changes go through the `loading` panel when one is attached.
class Popup : public engine::Behaviour {
public:
    engine::ObjectRef loading;  // an object carrying a Loading, optional

    void buttonClose();
    void buttonExitGame();
    void buttonHome();
    void buttonChangeScene(int sceneNumber);
    void buttonChangeScene(const std::string& SceneName);
    void buttonGamePause();
    void ButtonGameUnPause();
    void ButtonRestart();

    static constexpr float loadingDelay = 0.8f;

private:
    template <class Target>
    void goTo(const Target& scene);
};
