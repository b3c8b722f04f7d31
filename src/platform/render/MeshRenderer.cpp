#include "platform/render/MeshRenderer.h"

#include "engine/Registration.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

// Room for one material from the start: components that tint a renderer when it first shows
// in play (a glow, a flash) give it one then without allocating.
MeshRenderer::MeshRenderer() { materials.reserve(1); }

MeshRenderer::~MeshRenderer() {
    if (registry_) registry_->remove(*this);
}

void MeshRenderer::onEnable() {
    registry_ = &RenderRegistry::of(runtime());
    registry_->add(*this);
}

void MeshRenderer::onDisable() {
    if (registry_) registry_->remove(*this);
    registry_ = nullptr;
}

void MeshRenderer::setColor(Color color) {
    const size_t slots = mesh && !mesh->submeshes.empty() ? mesh->submeshes.size() : 1;
    materials.assign(slots, Material{color, materials.empty() ? 0.0f : materials.front().emission});
}

Material MeshRenderer::materialFor(size_t submesh) const {
    if (submesh < materials.size()) return materials[submesh];
    if (mesh && submesh < mesh->submeshes.size()) return Material{mesh->submeshes[submesh].color, 0};
    return Material{};
}

STEADY_REGISTER(MeshRenderer) {
    r.field("mesh", &MeshRenderer::mesh).field("materials", &MeshRenderer::materials);
}

}  // namespace engine
