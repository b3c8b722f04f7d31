#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"
#include "platform/ui/Sprite.h"

namespace engine::kit {
class PlayerVitals;
class WeaponRack;
}  // namespace engine::kit

class Level;
class UIController;
class WeaponTable;

// The controller of the gameplay scene. At creation it runs the level whose index is saved:
// activates it, arms the selected primary weapon with the level's bullets, places the player and
// prepares the counters below. Soldiers, props and bottles change the counters directly and call
// `checkIsLevelComplete`; the HUD copies them to the screen every frame and shows the dialogs.
class LevelsController : public engine::Behaviour {
public:
    static constexpr const char* playerDiedText = " Time is Over fire Accurately with steady pace";

    bool isClearSavedProgress = false;
    std::vector<engine::ObjectRef> levels;
    std::vector<engine::AssetRef<engine::ui::Sprite>> gunsScope;
    engine::Ref<UIController> _UIController;
    engine::Ref<engine::kit::WeaponRack> player;
    // The weapons' magazines, fire intervals, spreads and scopes; without it the rack's own
    // scene values stand.
    engine::AssetRef<WeaponTable> weapons;
    int levelsWave = 0;
    int wavesEnemy = 0;        // targets left in the current wave; may go below 0
    int throwerBottles = 0;    // thrown bottles that may still land
    int levelsFriendly = 0;    // friendly soldiers alive
    int levelsTime = 0;        // remaining seconds in a countdown, elapsed ones in a count-up
    int levelsMin3StarTime = 0;
    int levelsMin2StarTime = 0;
    int levelsStar = 3;
    int levelsBullet = 0;
    int levelsHeadshot = 0;
    int levelsReward = 0;      // cash per star
    engine::Ref<Level> currentLevel;
    engine::ObjectRef ourPlayer;
    engine::ObjectRef ennviroment;

    static engine::Ref<LevelsController> instence;
    static inline bool isGameOver = false;
    static inline bool isLevelComplete = false;

    // The start button's steps: the first wave, then the mode's timer.
    void EnableFirstWave();
    // One tick of the countdown; ticks again each second until the level ends.
    void levelsCountDownTime();
    // One tick of the count-up; ticks again each second until the level ends.
    void CountLevelsTime();
    // Moves to the next wave, or ends the level, once the current wave has no target left.
    void checkIsLevelComplete();
    void LevelFaild(const std::string& text);
    // A soldier's first death, as its damage receiver reports it: a friendly costs a star while
    // friendlies remain to be counted; an enemy counts as a target of the current wave.
    void soldierKilled(bool friendly);
    // The completion dialog's step, 1.5 s after the last wave was finished.
    void setLevelComplete();

    // The number of waves of the running level (0 without one).
    int waveCount() const;

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

private:
    bool takeLevel(int index);
    void equipRack();
    void armPrimaryWeapon();
    void prepareCounters();
    void placePlayer();
    void watchPlayerDeath();
    void prepareForPlay(engine::GameObject& object);
    void onPlayerDied();
    void tickStars();
    void LevelComplete();

    engine::Ref<engine::kit::PlayerVitals> vitals_;
    int deathListener_ = 0;
    bool passed3StarTime_ = false;
    bool passed2StarTime_ = false;
};
