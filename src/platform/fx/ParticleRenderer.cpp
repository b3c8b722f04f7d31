/*
 * Turns a runtime's live particles into a sorted, batched draw list for each view. The constructor
 * adds a view pass to the renderer; each run of that pass rebuilds the list from the registry's
 * systems, sorts them, appends their particles and hands the result to the OpenGL pass if there is
 * one. The list and the sort entries are members reused from view to view, so drawList() holds its
 * contents only until the next view is drawn.
 */
#include "platform/fx/ParticleRenderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/fx/ParticleRegistry.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlParticlePass.h"
#include "platform/render/Renderer.h"

namespace engine {

ParticleRenderer::ParticleRenderer(Runtime& runtime, Renderer& renderer) : runtime_(runtime), renderer_(&renderer) {
    // With another backend gl_ stays null; the lists are still built and their batches counted.
    if (dynamic_cast<render::GlBackend*>(&renderer.backend())) gl_ = std::make_unique<render::GlParticlePass>();
    pass_ = renderer.addViewPass([this](const render::ViewSetup& view) { return drawView(view); });
}

ParticleRenderer::~ParticleRenderer() {
    // The stored pointer is only compared until the services confirm it is still the current
    // renderer, since a replaced one may already be gone.
    if (runtime_.services().find<Renderer>() == renderer_) renderer_->removeViewPass(pass_);
}

ParticleRenderer* ParticleRenderer::attach(Runtime& runtime) {
    Renderer* renderer = runtime.services().find<Renderer>();
    if (!renderer) return nullptr;
    if (auto* found = runtime.services().find<ParticleRenderer>(); found && found->renderer_ == renderer) return found;
    try {
        return &runtime.services().emplace<ParticleRenderer>(runtime, *renderer);
    } catch (const std::runtime_error& e) {
        Log::error(std::string("Particles: ") + e.what() + "; particles will not be drawn");
        return nullptr;
    }
}

int ParticleRenderer::drawView(const render::ViewSetup& view) {
    build(view, list_);
    if (gl_) gl_->draw(view, list_);
    return static_cast<int>(list_.batches.size());
}

void ParticleRenderer::build(const render::ViewSetup& view, render::ParticleDrawList& list) {
    list.clear();
    entries_.clear();
    const auto* registry = runtime_.services().find<ParticleRegistry>();
    if (!registry) return;
    for (const ParticleSystem* system : registry->systems()) {
        if (system->particleCount() == 0) continue;
        // A view without a camera shows the systems of all layers.
        if (view.camera && !view.camera->drawsLayer(system->gameObject().layer())) continue;
        const float distance = glm::distance(system->transform().position(), view.position);
        entries_.push_back({system, system->material.order(), distance});
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        // Lower order first, then farther first: order 0 at 5 and 9 units and order 1 at 20 are
        // drawn as 9, 5, 20.
        return a.order != b.order ? a.order < b.order : a.distance > b.distance;
    });
    for (const Entry& entry : entries_) {
        const ParticleMaterial& material = entry.system->material;
        // Only neighbours in the sorted order share a batch, so materials A, B, A make three;
        // merging them would break far to near.
        if (list.batches.empty() || !(list.batches.back().material == material))
            list.batches.push_back({material, static_cast<std::uint32_t>(list.instances.size()), 0});
        append(*entry.system, list);
        list.batches.back().instanceCount = static_cast<std::uint32_t>(list.instances.size()) - list.batches.back().firstInstance;
    }
}

void ParticleRenderer::append(const ParticleSystem& system, render::ParticleDrawList& list) const {
    const bool local = system.simulationSpace == ParticleSpace::Local;
    const Mat4& model = system.transform().localToWorld();
    const glm::mat3 axes(model);
    for (const Particle& p : system.particles()) {
        const Vec3 center = local ? Vec3(model * Vec4(p.position, 1)) : p.position;
        // The 3x3 part turns and scales the velocity without adding the object's position to it.
        const Vec3 velocity = local ? axes * p.velocity : p.velocity;
        const Color c = system.colorOf(p);
        render::ParticleInstance& out = list.instances.emplace_back();
        out.centerSize = Vec4(center, system.sizeOf(p));
        out.color = Vec4(c.r, c.g, c.b, c.a);
        out.streakSpin = Vec4(velocity * system.stretch, p.rotation);
        out.seed = p.seed;
    }
}

}  // namespace engine
