#pragma once
#include <string>

#include "engine/Behaviour.h"

// A panel shown once per run of the application, the first time a scene holding it starts.
// The player dismisses it with its button, the back key, or by following its link.
class LoadingGame_Manager : public engine::Behaviour {
public:
    static inline bool isDisplayed = false;
    static inline bool isClicked = false;

    void OpenLink(const std::string& url);
    void btnPlayClick();

protected:
    void start() override;
    void update() override;
};
