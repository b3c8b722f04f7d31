#pragma once
#include <span>

#include "engine/FieldCodec.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

// Simple stretches the sprite over the rectangle; Sliced keeps the sprite's border margins
// unstretched; Filled shows only the `fillAmount` part of it.
enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// The side a fill starts from: Left or Right for horizontal fills, Bottom or Top for vertical
// ones, any of the four for radial fills (where it is the start of the sweep). A side that does
// not fit the method counts as that method's first (Left, Bottom).
enum class FillOrigin { Left, Right, Bottom, Top };
std::span<const EnumName<ImageType>> enumNames(ImageType);
std::span<const EnumName<FillMethod>> enumNames(FillMethod);
std::span<const EnumName<FillOrigin>> enumNames(FillOrigin);

// A picture, or a plain rectangle of `color` while it has no sprite.
class Image : public Graphic {
public:
    AssetRef<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // 0..1; values outside are clamped, NaN counts as 0. A progress bar writes it every frame.
    float fillAmount() const;
    void setFillAmount(float amount);

    // The scene-data registration; a member so that it reaches the private fields.
    static void reflect(TypeBuilder<Image>& r);

private:
    float fillAmount_ = 1;  // as written; scene data may hold any number
};

}  // namespace engine::ui
