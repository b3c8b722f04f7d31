#include "platform/fx/ParticleRegistry.h"

#include "engine/Runtime.h"
#include "platform/fx/ParticleRenderer.h"
#include "platform/fx/ParticleSystem.h"

namespace engine {

ParticleRegistry& ParticleRegistry::of(Runtime& runtime) {
    if (auto* found = runtime.services().find<ParticleRegistry>()) return *found;
    ParticleRegistry& registry = runtime.services().emplace<ParticleRegistry>(runtime);
    ParticleRenderer::attach(runtime);
    return registry;
}

ParticleRegistry::ParticleRegistry(Runtime& runtime) : runtime_(runtime) {
    systems_.reserve(256);
    // Added before or after the renderer's own hook in this phase: either way the pass is
    // there by the frame the first particles are drawn in, or the one after.
    hook_ = runtime_.addHook(FramePhase::Render, [this] {
        if (!systems_.empty()) ParticleRenderer::attach(runtime_);
    });
}

ParticleRegistry::~ParticleRegistry() { runtime_.removeHook(hook_); }

// Order does not matter (draws are sorted), so each system keeps its slot and leaves by
// swapping with the last.
void ParticleRegistry::add(ParticleSystem& system) {
    if (system.registrySlot_ >= 0) return;
    system.registrySlot_ = static_cast<int>(systems_.size());
    systems_.push_back(&system);
}

void ParticleRegistry::remove(ParticleSystem& system) {
    const int slot = system.registrySlot_;
    if (slot < 0 || static_cast<size_t>(slot) >= systems_.size() || systems_[static_cast<size_t>(slot)] != &system) return;
    ParticleSystem* last = systems_.back();
    systems_[static_cast<size_t>(slot)] = last;
    last->registrySlot_ = slot;
    systems_.pop_back();
    system.registrySlot_ = -1;
}

std::uint32_t ParticleRegistry::nextSeed() {
    // A Weyl sequence through a mix: distinct, well spread, never zero for xorshift.
    seeds_ += 0x9e3779b9u;
    std::uint32_t z = seeds_;
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    z ^= z >> 16;
    return z ? z : 1u;
}

}  // namespace engine
