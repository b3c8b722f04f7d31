/*
 * Supplies the name tables for the text enums, gathers a label's layout options into one
 * TextSettings, and registers its fields. The settings are built anew on each layout call, so
 * direct writes to the public fields are picked up without a setter.
 */
#include "platform/ui/Text.h"

#include "engine/Registration.h"

namespace engine::ui {

std::span<const EnumName<TextAnchor>> enumNames(TextAnchor) {
    using A = TextAnchor;
    static constexpr EnumName<A> names[] = {
        {"UpperLeft", A::UpperLeft},   {"UpperCenter", A::UpperCenter},   {"UpperRight", A::UpperRight},
        {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
        {"LowerLeft", A::LowerLeft},   {"LowerCenter", A::LowerCenter},   {"LowerRight", A::LowerRight},
    };
    return names;
}

std::span<const EnumName<FontStyle>> enumNames(FontStyle) {
    static constexpr EnumName<FontStyle> names[] = {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}};
    return names;
}

// The values are matched by position, so their order must follow TextSettings. fontStyle is not
// among them; layout takes the font as its own argument.
TextSettings Text::settings() const {
    return {static_cast<float>(fontSize), alignment, wrap, bestFit, minFontSize, maxFontSize, lineSpacing};
}

// The layout cache is not registered, as its contents can be computed again from these fields, the
// font and the size.
STEADY_REGISTER(Text) {
    r.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("fontStyle", &Text::fontStyle)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("bestFit", &Text::bestFit)
        .field("minFontSize", &Text::minFontSize)
        .field("maxFontSize", &Text::maxFontSize)
        .field("lineSpacing", &Text::lineSpacing)
        .method("setText", &Text::setText);
}

}  // namespace engine::ui
