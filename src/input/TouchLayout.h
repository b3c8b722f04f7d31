#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {
class PreferenceStore;
}

// Where the player has put the on-screen controls of the game view: for each control moved,
// resized or faded from the scene's own layout, its anchored position (HUD canvas units, from
// its anchor), its scale and its opacity. Kept in the preference store as one text:
//   {"version": 1, "controls": {"Fire": {"position": [-300, 260], "scale": 1.2, "opacity": 0.8}}}
// Controls not listed keep the scene's layout; names the game no longer has are ignored.
struct TouchLayout {
    static constexpr const char* kPrefsKey = "TouchLayout";
    static constexpr int kVersion = 1;
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    static constexpr std::size_t kMaxControls = 64;

    struct Control {
        std::string name;
        engine::Vec2 position{0};
        float scale = 1;
        float opacity = 1;
        friend bool operator==(const Control&, const Control&) = default;
    };
    std::vector<Control> controls;

    const Control* find(std::string_view name) const;
    // Adds or replaces the entry of `control.name`.
    void set(const Control& control);

    std::string toText() const;
    // nullopt with `error` as "TouchLayout: /json/pointer: problem" for anything but a whole,
    // well-formed layout: nothing of a damaged one is used.
    static std::optional<TouchLayout> parse(std::string_view text, std::string& error);

    // The saved layout; none saved gives the scene's; a damaged one is logged and gives the
    // scene's too (the text stays as it is until the player saves a new layout).
    static TouchLayout load(const engine::PreferenceStore& store);
    // Writes it and commits at once, like every other setting.
    void save(engine::PreferenceStore& store) const;

    friend bool operator==(const TouchLayout&, const TouchLayout&) = default;
};

// What a control's rectangle is made of, for keeping it usable.
struct TouchControlShape {
    engine::Vec2 anchor{0.5f};  // its anchor point, as a fraction of the canvas
    engine::Vec2 pivot{0.5f};
    engine::Vec2 size{100};     // unscaled, canvas units
    float minSide = 0;          // the side that must stay touchable; 0 = the smaller of `size`
};

// The game view's HUD canvas is 1080 units high at any aspect and as wide as the screen makes
// it: 1440 at 4:3, 2520 at 21:9. A control is kept whole on screen at every aspect in between
// (the narrowest binds, whatever the anchor), its touchable side at least kMinTouchSide
// (about 7 mm on a phone) and its opacity at least kMinOpacity, so it can always be found again.
namespace touch_layout {
inline constexpr float kCanvasHeight = 1080;
inline constexpr float kNarrowestWidth = 1440;
inline constexpr float kWidestWidth = 2520;
inline constexpr float kMargin = 0;
inline constexpr float kMinTouchSide = 96;
inline constexpr float kMaxScale = 2;
inline constexpr float kMinOpacity = 0.2f;

TouchLayout::Control keepUsable(TouchLayout::Control control, const TouchControlShape& shape);
}  // namespace touch_layout
