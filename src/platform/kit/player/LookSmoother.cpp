/*
 * Keeps two pairs of angles: the target, which takes each look value at once, and the shown one,
 * which eases after it. On-screen movement goes only to the target, while device look goes to both
 * and so skips the easing. Recoil is held apart and added only when the rotation is written, so it
 * never shifts the aim angles themselves.
 */
#include "platform/kit/player/LookSmoother.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Time.h"
#include "platform/kit/player/InputState.h"
#include "platform/prefs/Prefs.h"

namespace engine::kit {

namespace {

// Brings an angle into -180 up to but not including 180: 270 becomes -90. `fmod` keeps the sign of
// its input, so a negative remainder needs one more turn: -190 gives -10, then 350, then 170.
float wrapDegrees(float degrees) {
    const float wrapped = std::fmod(degrees + 180.0f, 360.0f);
    return (wrapped < 0 ? wrapped + 360.0f : wrapped) - 180.0f;
}

}  // namespace

// Setting the shown and target angles together makes the view jump there instead of easing.
void LookSmoother::setYaw(float degrees) { yaw_ = targetYaw_ = degrees; }
void LookSmoother::setPitch(float degrees) { pitch_ = targetPitch_ = std::clamp(degrees, minPitch, maxPitch); }

void LookSmoother::setRecoil(float horizontal, float vertical) {
    recoilX_ = horizontal;
    recoilY_ = vertical;
}

// Adds to the recoil still wearing off, where `setRecoil` replaces it. The arguments come vertical
// first, the other way round from `setRecoil`.
void LookSmoother::kick(float vertical, float horizontal) {
    recoilY_ += vertical;
    recoilX_ += horizontal;
}

void LookSmoother::setPointerData(const Vec2& delta) { pointer_ = delta / 10.0f; }

void LookSmoother::UpdateSensitivity() {
    const float preference = Prefs::store().getFloat("Sensitivity", 0.5f);
    sensitivity = 0.5f + 2.5f * preference;
    invertLook = Prefs::store().getInt("InvertLook", 0) != 0;
}

// The saved sensitivity holds from the first frame of a level, not only after the slider moves.
void LookSmoother::start() {
    UpdateSensitivity();
    if (GameObject* body = playerObj.get()) setYaw(wrapDegrees(body->transform().eulerAngles().y));
}

void LookSmoother::update() {
    const float dt = time().deltaTime();
    const float scale = time().timeScale();
    InputState* in = input.get();
    if (in && onScreenLook && lookAllowed) {
        in->lookX = pointer_.x;
        in->lookY = pointer_.y;
    }
    // Cleared even when look is not allowed or time stands still, so old movement cannot turn the
    // view later.
    pointer_ = Vec2(0);
    if (dt <= 0 || scale <= 0) return;

    // A finger's drag is eased over `smoothTime` (a touch is jittery); the mouse and the
    // controller turn the view at once, as a desktop player expects.
    const float previousYaw = yaw_;
    if (in) {
        const Vec2 invert(1, invertLook ? -1 : 1);
        const Vec2 eased = Vec2(in->lookX, in->lookY) * invert * sensitivity * scale;
        const Vec2 direct = in->device.look * invert * sensitivity * scale;
        targetYaw_ += eased.x + direct.x;
        targetPitch_ = std::clamp(targetPitch_ + eased.y + direct.y, minPitch, maxPitch);
        // The target has already taken the same amount, so the easing below has nothing left to do
        // for it.
        yaw_ += direct.x;
        pitch_ = std::clamp(pitch_ + direct.y, minPitch, maxPitch);
        // Zeroed after use so that a value its writer does not refresh is not applied twice.
        in->lookX = in->lookY = 0;
        in->device.look = Vec2(0);
    }
    // The exponential makes the easing independent of frame rate: at 0.03 s smoothing, a 0.03 s
    // frame covers about 63% of the distance, and two frames of half that length cover the same.
    const float blend = smoothTime > 0 ? 1 - std::exp(-dt / smoothTime) : 1;
    yaw_ += (targetYaw_ - yaw_) * blend;
    pitch_ += (targetPitch_ - pitch_) * blend;
    // Keep the angles small without a jump in what is shown.
    if (std::abs(targetYaw_) > 720) {
        const float turns = std::round(targetYaw_ / 360) * 360;
        targetYaw_ -= turns;
        yaw_ -= turns;
    }
    horizontalDelta = yaw_ - previousYaw;
    const float recover = std::exp(-recoilRecovery * dt);
    recoilX_ *= recover;
    recoilY_ *= recover;

    if (!thirdPerson)
        transform().setLocalRotation(eulerDegrees({-(pitch_ + recoilY_), yaw_ + recoilX_, 0}));
}

STEADY_REGISTER(LookSmoother) {
    r.field("input", &LookSmoother::input)
        .field("playerObj", &LookSmoother::playerObj)
        .field("sensitivity", &LookSmoother::sensitivity)
        .field("invertLook", &LookSmoother::invertLook)
        .field("onScreenLook", &LookSmoother::onScreenLook)
        .field("minPitch", &LookSmoother::minPitch)
        .field("maxPitch", &LookSmoother::maxPitch)
        .field("smoothTime", &LookSmoother::smoothTime)
        .field("recoilRecovery", &LookSmoother::recoilRecovery)
        .method("UpdateSensitivity", &LookSmoother::UpdateSensitivity);
}

}  // namespace engine::kit
