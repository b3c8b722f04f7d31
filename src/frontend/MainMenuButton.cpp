/*
 * Answers the menu's clicks by switching on popup objects that already exist; hiding them again is
 * left to others. An unset reference, or no registered rate-us prompt, makes the click do nothing.
 */
#include "frontend/MainMenuButton.h"

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "frontend/RateUS_Popup.h"

void MainMenuButton::RateusClick() {
    if (RateUS_Popup* rate = RateUS_Popup::instance.get(); rate && rate->popUp) rate->popUp->setActive(true);
}

void MainMenuButton::MoreGamesClick() {
    if (popupMoreGame) popupMoreGame->setActive(true);
}

void MainMenuButton::PrivcyPolicyClick() {
    if (popupPrivcyPolicy) popupPrivcyPolicy->setActive(true);
}

// FacebookClick is registered although empty, so a handler naming it still finds a method.
STEADY_REGISTER(MainMenuButton) {
    r.field("popupMoreGame", &MainMenuButton::popupMoreGame)
        .field("popupPrivcyPolicy", &MainMenuButton::popupPrivcyPolicy)
        .method("RateusClick", &MainMenuButton::RateusClick)
        .method("MoreGamesClick", &MainMenuButton::MoreGamesClick)
        .method("PrivcyPolicyClick", &MainMenuButton::PrivcyPolicyClick)
        .method("FacebookClick", &MainMenuButton::FacebookClick);
}
