#include "platform/render/RenderRegistry.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace engine {
namespace {

template <class T>
void addOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

// Keeps the order of the rest: cameras of equal depth and the first settings object stay put.
template <class T>
void removeKeepingOrder(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

RenderRegistry& RenderRegistry::of(Runtime& runtime) {
    if (auto* found = runtime.services().find<RenderRegistry>()) return *found;
    return runtime.services().emplace<RenderRegistry>();
}

void RenderRegistry::add(Camera& c) { addOnce(cameras_, c); }
void RenderRegistry::remove(Camera& c) { removeKeepingOrder(cameras_, c); }
void RenderRegistry::add(Light& l) { addOnce(lights_, l); }
void RenderRegistry::remove(Light& l) { removeKeepingOrder(lights_, l); }
void RenderRegistry::add(RenderSettings& s) { addOnce(settings_, s); }
void RenderRegistry::remove(RenderSettings& s) { removeKeepingOrder(settings_, s); }

// Mesh renderers are many and their order does not matter (draws are sorted), so each keeps
// its slot and leaves by swapping with the last.
void RenderRegistry::add(MeshRenderer& r) {
    if (r.registrySlot_ >= 0) return;
    r.registrySlot_ = static_cast<int>(renderers_.size());
    renderers_.push_back(&r);
}

void RenderRegistry::remove(MeshRenderer& r) {
    const int slot = r.registrySlot_;
    if (slot < 0 || static_cast<size_t>(slot) >= renderers_.size() || renderers_[static_cast<size_t>(slot)] != &r) return;
    MeshRenderer* last = renderers_.back();
    renderers_[static_cast<size_t>(slot)] = last;
    last->registrySlot_ = slot;
    renderers_.pop_back();
    r.registrySlot_ = -1;
}

}  // namespace engine
