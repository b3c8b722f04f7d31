#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

// The main menu's extra buttons: rate us (the prompt itself, without its count), more games,
// the privacy popup; the social-page button does nothing.
class MainMenuButton : public engine::Behaviour {
public:
    engine::ObjectRef popupMoreGame;
    engine::ObjectRef popupPrivcyPolicy;

    void RateusClick();
    void MoreGamesClick();
    void PrivcyPolicyClick();
    void FacebookClick() {}
};
