#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// One level's button in the level list: shows the level locked, open, or completed with its
// best time and stars, and when pressed stores the level index and loads the gameplay scene
// behind the loading panel. The look is worked out from the saved progress each time the list
// is shown.
class LevelSelection : public engine::Behaviour {
public:
    int levelNo = 0;
    engine::Ref<engine::ui::Text> levelTxt;
    engine::ObjectRef levelLock;
    std::string sceneName = "Gameplay";
    engine::ObjectRef starPanel;
    std::vector<engine::ObjectRef> star;
    engine::Ref<engine::ui::Text> levelTimeText;

    void loadLevel();
    void LoadNext();

protected:
    void awake() override;
    void onEnable() override;

private:
    void display();

    engine::Ref<engine::ui::Button> levelButton_;
    bool displayed_ = false;
};
