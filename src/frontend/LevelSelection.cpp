/*
 * Redraws a level button from saved progress whenever it is enabled, and starts the level on a
 * press. The two halves share just levelNo: display() reads the stored status, time and stars with
 * it, while loadLevel() stores it as the current level before LoadNext() requests the scene.
 */
#include "frontend/LevelSelection.h"

#include "ads/AdsManager.h"
#include "core/PrefsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "frontend/MainUIController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Without a Button on this object the reference is empty, and display() skips the interactable
// steps.
void LevelSelection::awake() { levelButton_.reset(gameObject().getComponent<engine::ui::Button>()); }

void LevelSelection::onEnable() { display(); }

void LevelSelection::display() {
    // The number label is handled in the first display alone; the lock, background and stars are
    // set again each time.
    const bool first = !displayed_;
    displayed_ = true;
    // The background is the picture on the lock's parent: switching the picture rather than its
    // object keeps the lock itself on screen.
    engine::ui::Image* background = levelLock && levelLock->transform().parent()
                                        ? levelLock->transform().parent()->gameObject().getComponent<engine::ui::Image>()
                                        : nullptr;
    auto hideStars = [this] {
        for (const auto& s : star)
            if (s) s->setActive(false);
    };

    if (PrefsManager::getCurrentLevelStatus(levelNo) != PrefsManager::unLocked) {
        if (levelLock) levelLock->setActive(true);
        if (background) background->setEnabled(false);
        if (levelButton_) levelButton_->setInteractable(false);
        hideStars();
        if (first && levelTxt) levelTxt->gameObject().setActive(false);
        return;
    }
    if (levelLock) levelLock->setActive(false);
    if (background) background->setEnabled(true);
    if (levelButton_) levelButton_->setInteractable(true);
    if (first && levelTxt) {
        // Levels count from 0 in storage and from 1 on screen, so levelNo 0 shows "1".
        levelTxt->setText(std::to_string(levelNo + 1));
        levelTxt->gameObject().setActive(true);
    }

    if (PrefsManager::getLevelCompleteStatus(levelNo) == PrefsManager::completed) {
        if (levelTimeText) levelTimeText->setText(std::to_string(PrefsManager::getLevelBestTime(levelNo)) + " sec");
        if (starPanel) starPanel->setActive(true);
        // Clearing all the stars first keeps ones lit by an earlier display from staying on.
        hideStars();
        const int stars = PrefsManager::getLevelsStars(levelNo);
        // Bounded by both the saved count and the list: 2 saved stars light entries 0 and 1, and 5
        // saved with three entries light three.
        for (int i = 0; i < stars && static_cast<std::size_t>(i) < star.size(); ++i)
            if (star[static_cast<std::size_t>(i)]) star[static_cast<std::size_t>(i)]->setActive(true);
    } else {
        hideStars();
        if (levelTimeText) levelTimeText->setText("--:--");
    }
}

// The level is stored before the scene is requested, so the choice is in place when loading
// begins. The event uses the index counted from 0: levelNo 4 logs "level_4_started".
void LevelSelection::loadLevel() {
    PrefsManager::setCurrentLevel(levelNo);
    LoadNext();
    if (AdsManager* ads = AdsManager::Instance(runtime()))
        ads->LogEvent("level_" + std::to_string(levelNo) + "_started");
}

// Also registered by name, so a handler can load the scene without changing the stored level.
void LevelSelection::LoadNext() {
    if (MainUIController* menu = MainUIController::Instance(runtime())) menu->loadingOn();
    if (!scenes().loadSceneAsync(sceneName))
        engine::Log::error("LevelSelection on '" + gameObject().name() + "': scene '" + sceneName + "' could not be loaded");
}

STEADY_REGISTER(LevelSelection) {
    r.field("levelNo", &LevelSelection::levelNo)
        .field("levelTxt", &LevelSelection::levelTxt)
        .field("levelLock", &LevelSelection::levelLock)
        .field("sceneName", &LevelSelection::sceneName)
        .field("starPanel", &LevelSelection::starPanel)
        .field("star", &LevelSelection::star)
        .field("levelTimeText", &LevelSelection::levelTimeText)
        .method("loadLevel", &LevelSelection::loadLevel)
        .method("LoadNext", &LevelSelection::LoadNext);
}
