/*
 * Keeps a light listed in its runtime's RenderRegistry while enabled; a non-null registry_ means
 * it is listed, so the destructor removes it only when onDisable has not.
 */
#include "platform/render/Light.h"

#include "engine/Registration.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

Light::~Light() {
    if (registry_) registry_->remove(*this);
}

void Light::onEnable() {
    registry_ = &RenderRegistry::of(runtime());
    registry_->add(*this);
}

void Light::onDisable() {
    if (registry_) registry_->remove(*this);
    registry_ = nullptr;
}

STEADY_REGISTER(Light) { r.field("color", &Light::color).field("intensity", &Light::intensity); }

}  // namespace engine
