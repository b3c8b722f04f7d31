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

STEADY_REGISTER(Text) {
    r.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("bestFit", &Text::bestFit)
        .field("minFontSize", &Text::minFontSize)
        .field("maxFontSize", &Text::maxFontSize)
        .field("lineSpacing", &Text::lineSpacing)
        .method("setText", &Text::setText);
}

}  // namespace engine::ui
