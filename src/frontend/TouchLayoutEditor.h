#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "input/TouchLayout.h"

class TouchHudLayout;
class TouchLayoutHandle;

namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

// The touch layout editor, opened from the settings: the game view's own on-screen controls (a
// copy of the HUD's touch controls, switched off) over a stand-in of the view, each covered by
// a handle the player drags to move it, with a corner to drag to resize it. The selected
// control's opacity follows the slider; RESET puts every control back. Each change is saved at
// once (the layout the game view applies when a level loads), and what the editor shows is
// always what the game will: the same rules keep every control whole on screen and touchable
// on screens from 4:3 to 21:9.
class TouchLayoutEditor : public engine::Behaviour {
public:
    engine::Ref<TouchHudLayout> preview;
    engine::Ref<engine::ui::Text> selectedName;
    engine::Ref<engine::ui::Slider> opacity;
    engine::Ref<engine::ui::Text> opacityText;
    engine::Ref<engine::ui::Text> sizeText;
    engine::Color handleColor{0.94f, 0.9f, 0.8f, 0.55f};
    engine::Color selectedColor{0.85f, 0.64f, 0.25f, 1};

    void Open();
    void Close();
    void Reset();
    void SetOpacity(float value);

    // From the handles: pointer positions and movements in window pixels, y up.
    void select(int index);
    void moveBy(int index, engine::Vec2 windowDelta);
    void resizeBy(int index, engine::Vec2 from, engine::Vec2 to);
    void save();

    int selected() const { return selected_; }
    const TouchLayout& layout() const { return layout_; }

protected:
    void onEnable() override;

private:
    void buildHandles();
    void edit(int index, TouchLayout::Control changed);
    void showSelection();
    float canvasScale() const;

    TouchLayout layout_;
    int selected_ = 0;
    struct Handle {
        engine::Ref<engine::ui::Image> frame;
        engine::Ref<TouchLayoutHandle> body;
    };
    std::vector<Handle> handles_;
};
