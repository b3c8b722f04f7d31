#pragma once
#include <span>
#include <string>
#include <utility>

#include "engine/FieldCodec.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

// Where a text sits in its rectangle; the rows run from the top.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
std::span<const EnumName<TextAnchor>> enumNames(TextAnchor);

// A label. Game code writes `text` whenever the value shown changes (the HUD does so every
// frame). With `bestFit` the drawn size is the largest from `minFontSize` to `maxFontSize`
// that fits the rectangle, and `fontSize` is ignored. `lineSpacing` multiplies the font's
// line height.
class Text : public Graphic {
public:
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bestFit = false;
    int minFontSize = 10;
    int maxFontSize = 40;
    float lineSpacing = 1;

    void setText(std::string value) { text = std::move(value); }
};

}  // namespace engine::ui
