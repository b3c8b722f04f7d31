#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

// The main menu: moves the player from the menu to the armoury, to the level list and on to the
// loading panel, keeps the cash balance on screen, offers free cash for a rewarded video and hosts
// the quit, rate-us and more-games dialogs and the privacy link. The first start after an
// install grants the starting cash, weapons and level.
class MainUIController : public engine::Behaviour {
public:
    static constexpr int firstRunCash = 5000;
    static constexpr int freeCashAmount = 250;

    engine::ObjectRef levelsSelection;
    engine::ObjectRef mainMenu;
    engine::ObjectRef gunSelection;
    engine::ObjectRef guns3D;
    engine::ObjectRef FreeCashDialoge;
    engine::ObjectRef videoNotAvailble;
    engine::ObjectRef loading;
    engine::Ref<engine::ui::Text> totalCash;
    engine::ObjectRef quitDialog;
    engine::Ref<engine::ui::CanvasGroup> mainCanvas;
    engine::Ref<engine::ui::Text> canvasMessage;
    engine::ObjectRef rateUsDialog;
    engine::ObjectRef moreGamesDialog;

    static engine::Ref<MainUIController> instance;
    static MainUIController* Instance(const engine::Runtime& runtime);

    void OnClickPlay();
    void OnClickGunSelectionPlay();
    void OnClickGunSelectionBack();
    void OnClickBack();
    void FreeCash();
    void FreeCashYes();
    void FreeCashNo();
    void OnGetReward();
    void VideoNotAvailable();
    void Ok();
    void OnClickExit();
    void OnClickYes();
    void OnClickNo();
    void OnClickRateUs();
    void OnRateUs();
    void OnClickMoreGames();
    void OnMoreGames();
    void OnClickPrivacyPolicy();
    // Asks for an interstitial, then hides the dialog at `dialogPath` under this object.
    void objectDeactive(const std::string& dialogPath);
    void loadingOn();

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void openPage(const std::string& url);
    static void show(const engine::ObjectRef& object, bool shown);

    int shownCash_ = 0;
    bool cashShown_ = false;
    std::string cashText_;
};
