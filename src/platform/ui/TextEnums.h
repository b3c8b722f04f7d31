#pragma once
#include <span>

#include "engine/FieldCodec.h"

namespace engine::ui {

// Where a text sits in its rectangle; the rows run from the top.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
std::span<const EnumName<TextAnchor>> enumNames(TextAnchor);

// The face a text is drawn in.
enum class FontStyle { Normal, Bold };
std::span<const EnumName<FontStyle>> enumNames(FontStyle);

}  // namespace engine::ui
