/*
 * Gives the image enums their scene-data names, registers the fields and keeps the fill amount
 * within 0..1. The setter and the getter share one clamp, while registration binds the raw field.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/Registration.h"

namespace engine::ui {

// The argument only selects the overload. The table is static, so the returned span stays valid
// after the call.
std::span<const EnumName<ImageType>> enumNames(ImageType) {
    static constexpr EnumName<ImageType> names[] = {
        {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}};
    return names;
}

std::span<const EnumName<FillMethod>> enumNames(FillMethod) {
    static constexpr EnumName<FillMethod> names[] = {
        {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}};
    return names;
}

std::span<const EnumName<FillOrigin>> enumNames(FillOrigin) {
    static constexpr EnumName<FillOrigin> names[] = {
        {"Left", FillOrigin::Left}, {"Right", FillOrigin::Right}, {"Bottom", FillOrigin::Bottom}, {"Top", FillOrigin::Top}};
    return names;
}

namespace {

// NaN is handled first because std::clamp would pass it through: its comparisons with NaN are all
// false.
float unitFill(float amount) { return std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace

// Scene data is read straight into the field, so reading clamps as well as writing.
float Image::fillAmount() const { return unitFill(fillAmount_); }

void Image::setFillAmount(float amount) { fillAmount_ = unitFill(amount); }

// The field bypasses the setter, so a scene value of 1.7 is stored as it is and fillAmount()
// reports 1.
void Image::reflect(TypeBuilder<Image>& r) {
    r.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount_)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .method("setFillAmount", &Image::setFillAmount);
}

STEADY_REGISTER(Image) { Image::reflect(r); }

}  // namespace engine::ui
