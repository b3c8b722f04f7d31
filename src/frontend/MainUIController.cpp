/*
 * Runs the menu by switching scene objects on and off from button handlers that are registered by
 * name at the end. When it wakes, it resets the time scale and seeds a first save; each enabling
 * puts the main menu in front, and the frame update keeps the cash text current. Play leads to gun
 * selection, then to the level list, and loadingOn replaces that list with the loading panel. No
 * panel stack is kept, so a handler must hide the panel it leaves as well as show the next one.
 * Outside pages go through openPage, which tells the ads manager first.
 */
#include "frontend/MainUIController.h"

#include "ads/AdsManager.h"
#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "frontend/FrontendSettings.h"
#include "platform/app/Application.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

engine::Ref<MainUIController> MainUIController::instance;

MainUIController* MainUIController::Instance(const engine::Runtime& runtime) {
    // The cached controller counts only if it belongs to the asking runtime; one left by another
    // runtime is replaced by the search below.
    if (MainUIController* cached = instance.get(); cached && &cached->runtime() == &runtime) return cached;
    instance.reset(runtime.findObjectOfType<MainUIController>(true));
    return instance.get();
}

// An unassigned reference is skipped, so a scene may leave out a panel and the handlers still
// work.
void MainUIController::show(const engine::ObjectRef& object, bool shown) {
    if (object) object->setActive(shown);
}

void MainUIController::awake() {
    // The newest controller takes the slot without a check, whereas MoreGame and RateUS_Popup keep
    // the first one.
    instance.reset(this);
    // A level left paused does not carry its time scale into the menu.
    runtime().setTimeScale(1.0f);
    // Everything below is for a save that has not been set up yet; later starts return here and
    // keep the player's progress.
    if (PrefsManager::getFirstTimePlay() == PrefsManager::no) return;
    PrefsManager::setGunStatus(1, PrefsManager::unLocked);
    PrefsManager::setSecondaryStatus(0, PrefsManager::unLocked);
    PrefsManager::setCurrentLevelStatus(0, PrefsManager::unLocked);
    PrefsManager::setCurrentLevel(0);
    // Gun 1 and secondary 0 are the ones unlocked above, so the first selection points at owned
    // weapons.
    PrefsManager::setSelectedGun(1);
    PrefsManager::setSelectedSecondary(0);
    PrefsManager::setTotalCash(firstRunCash);
    // Cleared last: if the run stops earlier, the next start repeats the grants, which are plain
    // assignments and do not add up.
    PrefsManager::setFirstTimePlay(PrefsManager::no);
}

void MainUIController::onEnable() {
    show(mainMenu, true);
    show(gunSelection, false);
    show(levelsSelection, false);
}

void MainUIController::update() {
    if (!totalCash) return;
    const int cash = PrefsManager::getTotalCash();
    // The text changes only with the balance, so a steady menu frame builds no string.
    if (cashShown_ && cash == shownCash_) return;
    shownCash_ = cash;
    // Needed because shownCash_ starts at 0: a real balance of 0 would match it and the text would
    // never be written.
    cashShown_ = true;
    totalCash->setText(std::to_string(cash));
}

void MainUIController::OnClickPlay() {
    show(mainMenu, false);
    show(gunSelection, true);
    show(guns3D, true);
    if (canvasMessage) canvasMessage->setText("GUN SELECTION");
}

void MainUIController::OnClickGunSelectionPlay() {
    // A saved secondary that is not unlocked falls back to 0, the one the first run unlocks. This
    // happens on leaving the panel, so the selection is settled before a level is chosen.
    if (PrefsManager::getSecondaryStatus(PrefsManager::getSelectedSecondary()) != PrefsManager::unLocked)
        PrefsManager::setSelectedSecondary(0);
    show(gunSelection, false);
    show(levelsSelection, true);
    // guns3D follows the gun selection panel: OnClickPlay turns it on, and both ways out of the
    // panel turn it off.
    show(guns3D, false);
    if (canvasMessage) canvasMessage->setText("LEVEL SELECTION");
}

void MainUIController::OnClickGunSelectionBack() {
    show(gunSelection, false);
    show(mainMenu, true);
    show(guns3D, false);
}

// Goes from the level list straight to the main menu, skipping gun selection; the next Play passes
// through it again.
void MainUIController::OnClickBack() {
    show(mainMenu, true);
    show(levelsSelection, false);
    if (canvasMessage) canvasMessage->setText("GUN SELECTION");
}

void MainUIController::FreeCash() { show(FreeCashDialoge, true); }

// Adds no cash itself: it hands the "cash" tag and the amount, 250, to the ads manager. The dialog
// stays open here, and OnGetReward or VideoNotAvailable hides it.
void MainUIController::FreeCashYes() {
    if (AdsManager* ads = AdsManager::Instance(runtime())) ads->ShowRewardedAd("cash", freeCashAmount);
}

void MainUIController::FreeCashNo() { show(FreeCashDialoge, false); }

void MainUIController::OnGetReward() { show(FreeCashDialoge, false); }

void MainUIController::VideoNotAvailable() {
    show(FreeCashDialoge, false);
    show(videoNotAvailble, true);
}

void MainUIController::Ok() { show(videoNotAvailble, false); }

void MainUIController::OnClickExit() {
    show(quitDialog, true);
    // The canvas group stops taking input while the quit dialog is up; OnClickNo is the
    // counterpart that turns it back on.
    if (mainCanvas) mainCanvas->setInteractable(false);
}

void MainUIController::OnClickYes() {
    if (auto* app = runtime().services().find<engine::Application>()) app->quit();
}

void MainUIController::OnClickNo() {
    show(quitDialog, false);
    if (mainCanvas) mainCanvas->setInteractable(true);
}

void MainUIController::OnClickRateUs() { show(rateUsDialog, true); }

// Only opens the store page. It does not write the "isRated" flag, so RateUS_Popup keeps counting
// after a visit from here.
void MainUIController::OnRateUs() {
    openPage(FrontendSettings::of(runtime()).storeDetailsPage(FrontendSettings::identifier(runtime())));
}

void MainUIController::OnClickMoreGames() { show(moreGamesDialog, true); }

void MainUIController::OnMoreGames() {
    openPage(FrontendSettings::of(runtime()).MenuDeveloperPageUrl);
    show(moreGamesDialog, false);
}

void MainUIController::OnClickPrivacyPolicy() { openPage(FrontendSettings::of(runtime()).MenuPrivacyPageUrl); }

// The flag comes first, so the return from the browser does not count as an ordinary resume.
void MainUIController::openPage(const std::string& url) {
    // Without an ads manager there is no flag to raise, and the page still opens.
    if (AdsManager* ads = AdsManager::Instance(runtime())) ads->showingAd = true;
    if (auto* app = runtime().services().find<engine::Application>()) app->openURL(url);
}

void MainUIController::objectDeactive(const std::string& dialogPath) {
    // The ad is requested before the lookup, so a path that finds nothing has still asked for one.
    if (AdsManager* ads = AdsManager::Instance(runtime())) ads->ShowAds(false);
    engine::Transform* dialog = gameObject().transform().find(dialogPath);
    if (!dialog) {
        // The path is plain text, so a renamed child shows up only at run time; the message gives
        // both names to find it by.
        engine::Log::error("MainUIController on '" + gameObject().name() + "': no dialog '" + dialogPath + "' to close");
        return;
    }
    dialog->gameObject().setActive(false);
}

// Only swaps the panels and asks for an ad, in that order; the level load is not started here.
void MainUIController::loadingOn() {
    show(levelsSelection, false);
    show(loading, true);
    if (AdsManager* ads = AdsManager::Instance(runtime())) ads->ShowAds(false);
}

// These strings are the names the members are looked up by, so they keep their spelling even if a
// C++ member is renamed.
STEADY_REGISTER(MainUIController) {
    r.field("levelsSelection", &MainUIController::levelsSelection)
        .field("mainMenu", &MainUIController::mainMenu)
        .field("gunSelection", &MainUIController::gunSelection)
        .field("guns3D", &MainUIController::guns3D)
        .field("FreeCashDialoge", &MainUIController::FreeCashDialoge)
        .field("videoNotAvailble", &MainUIController::videoNotAvailble)
        .field("loading", &MainUIController::loading)
        .field("totalCash", &MainUIController::totalCash)
        .field("quitDialog", &MainUIController::quitDialog)
        .field("mainCanvas", &MainUIController::mainCanvas)
        .field("canvasMessage", &MainUIController::canvasMessage)
        .field("rateUsDialog", &MainUIController::rateUsDialog)
        .field("moreGamesDialog", &MainUIController::moreGamesDialog)
        .method("OnClickPlay", &MainUIController::OnClickPlay)
        .method("OnClickGunSelectionPlay", &MainUIController::OnClickGunSelectionPlay)
        .method("OnClickGunSelectionBack", &MainUIController::OnClickGunSelectionBack)
        .method("OnClickBack", &MainUIController::OnClickBack)
        .method("FreeCash", &MainUIController::FreeCash)
        .method("FreeCashYes", &MainUIController::FreeCashYes)
        .method("FreeCashNo", &MainUIController::FreeCashNo)
        .method("OnGetReward", &MainUIController::OnGetReward)
        .method("VideoNotAvailable", &MainUIController::VideoNotAvailable)
        .method("Ok", &MainUIController::Ok)
        .method("OnClickExit", &MainUIController::OnClickExit)
        .method("OnClickYes", &MainUIController::OnClickYes)
        .method("OnClickNo", &MainUIController::OnClickNo)
        .method("OnClickRateUs", &MainUIController::OnClickRateUs)
        .method("OnRateUs", &MainUIController::OnRateUs)
        .method("OnClickMoreGames", &MainUIController::OnClickMoreGames)
        .method("OnMoreGames", &MainUIController::OnMoreGames)
        .method("OnClickPrivacyPolicy", &MainUIController::OnClickPrivacyPolicy)
        .method("objectDeactive", &MainUIController::objectDeactive)
        .method("loadingOn", &MainUIController::loadingOn);
}
