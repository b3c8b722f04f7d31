#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Constants.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "platform/audio/AudioSource.h"

namespace engine::kit {
class PlayerVitals;
class WeaponRack;
}  // namespace engine::kit

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

class Level;
class LevelsController;

// The gameplay scene's screen: every frame it copies the level controller's counters and the
// player's state to the HUD; it owns the briefing, pause, item-list, game-over and
// level-complete dialogs, saves the results of a completed level, reports the level's end to
// analytics and handles the buttons that replay or leave the level.
//
// Opening a dialog pauses the game a moment later (`timeZero`, a delayed call on scaled time);
// closing it again first cancels a pause still pending.
class UIController : public engine::Behaviour {
public:
    static constexpr const char* outOfBulletsText = "you consumed all the bullets";

    engine::ObjectRef pauseDialog;
    // The click's player and clip; the clip becomes the source's at creation.
    engine::Ref<engine::AudioSource> source;
    engine::AssetRef<engine::AudioClip> clickSound;
    engine::ObjectRef ItemsList;
    engine::Ref<engine::ui::Text> playerHealthText;
    engine::Ref<engine::ui::Text> ammoText;
    engine::Ref<engine::ui::Text> throwingBottles;
    engine::Ref<engine::ui::Text> startLevelText;
    engine::Ref<engine::ui::Text> hudWaveText;
    engine::Ref<engine::ui::Text> hudHeadshotText;
    engine::Ref<engine::ui::Text> hudEnemyText;
    engine::Ref<engine::ui::Text> hudTimeText;
    std::vector<engine::ObjectRef> hudLevelStar;
    engine::Ref<engine::ui::Text> gameOverMessage;
    engine::ObjectRef gameOverDialog;
    engine::ObjectRef levelCompleteDialog;
    engine::Ref<engine::ui::Text> CashText;
    engine::Ref<engine::ui::Text> headshotText;
    engine::Ref<engine::ui::Text> usedTimeText;
    std::vector<engine::ObjectRef> playerLevelStar;
    engine::ObjectRef loading;
    engine::Ref<Level> currentLevel;  // not read: the running level is the controller's
    engine::ObjectRef levelsStartDialog;
    engine::Ref<LevelsController> _levelController;
    engine::Ref<engine::kit::PlayerVitals> player;
    engine::Ref<engine::kit::WeaponRack> playerWeapon;
    static engine::Ref<UIController> instence;
    int timeUsedBeforeVideo = 0;  // seconds of a countdown used before the last continue
    int bulletUsedBeforeVideo = 0;
    engine::ObjectRef headShotEffect;
    engine::ObjectRef itemListParent;
    engine::ObjectRef itemsListTemplate;  // a row: child 0 shows the name, child 1 the count
    bool GameOverBool = false;            // the failure was reported in this scene
    engine::Ref<engine::ui::Slider> sensitivitySlider;
    std::vector<Constants::itemInfo> itemList;
    int m_Scene = -1;  // build index of the scene this HUD belongs to
    std::string sceneName;

    void showStartLevel(const std::string& message);
    void GameOver(const std::string& message);
    // Saves the results of the completed level and shows the level-complete dialog.
    void LevelComplete();
    void InitialiseItem(Constants::ItemId itemId);
    void ItemDestroyed(Constants::ItemId itemId);
    // Shows `headShotEffect` for `headShotEffectTime` seconds; a second headshot starts it over.
    void enableHeadShotEffect();
    void hideHeadShotEffect();
    static constexpr float headShotEffectTime = 1.5f;
    void itemslist(const std::string& message);
    // Continue after a failure.
    void OnVideoComplete();

    void OnCLickLevelStart();
    void OnCLickPause();
    void OnCLickUnPause();
    void TasksList();
    // Closes the item list.
    void ItemsDialogueClose();
    void ItemsDialogueClose(engine::GameObject& dialog);
    void OnCLickWatchVideo();
    void OnCLickReplay();
    void OnCLickNextLevel();
    void OnCLickHome();
    void OnCLickHomeFromPause();
    void timeZero();

protected:
    void awake() override;
    void update() override;

private:
    void refreshHud();
    void showGameOver(std::string_view message);
    void showStars(const std::vector<engine::ObjectRef>& stars, int count) const;
    void leaveForMenu();
    void playClick();
    void scheduleTimeZero(float delay);
    void writeRow(const Constants::itemInfo& row, bool name) const;
    void prepareItemRows();
    Level* runningLevel() const;

    // One hidden row per prop kind, built at load in the order the list fills: a kind that
    // registers in play takes the next one.
    std::vector<Constants::itemInfo> spareRows_;
    size_t nextSpareRow_ = 0;
};
