#pragma once
#include <string>
#include <vector>

#include "level/GameplayFixture.h"
#include "platform/input/InputCodes.h"

namespace engine {
class GameObject;
class Input;
namespace ui {
class EventSystem;
}
}  // namespace engine

namespace level_test {

// Level `level` of the shipped gameplay scene (data/), with the game's input table, the UI's
// event system on a 1920×1080 screen and the random source seeded with `seed`.
struct ShippedLevel {
    static constexpr int screenWidth = 1920;
    static constexpr int screenHeight = 1080;

    explicit ShippedLevel(int level, unsigned seed = 1);

    // How many levels the shipped scene holds.
    static int levelCount();

    void start();
    // The props of the current wave that count as targets and are still standing.
    std::vector<engine::GameObject*> liveTargets() const;
    // Presses the named button of the input table for one frame, then releases it.
    void tap(engine::Key key);

    GameplayFixture f;
    engine::Input& input;
    engine::ui::EventSystem& events;
};

}  // namespace level_test
