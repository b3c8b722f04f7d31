/*
 * Tells what a component is to the UI from its dynamic type, trying the cheapest way first. of
 * looks in a small table indexed by the type's address; on a miss, classify searches the list of
 * known types and only for a new type runs the dynamic_casts. The answer depends on the type
 * alone, so one component stands for all others of its type.
 */
#include "platform/ui/ComponentKinds.h"

#include <cstdint>
#include <typeindex>

#include "engine/Behaviour.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine::ui {

ComponentKind ComponentKinds::of(const Behaviour& component) {
    const std::type_info& type = typeid(component);
    // Multiplying spreads the address into the high bits, since alignment leaves the lowest ones
    // alike. The shift by 58 keeps six bits, 0 to 63, which matches kSlots.
    const std::uint64_t mixed = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&type)) * 0x9E3779B97F4A7C15u;
    auto& slot = recent_[static_cast<std::size_t>(mixed >> 58) % kSlots];
    // Two types that share a slot replace each other here; the full list still knows both, so a
    // collision costs a search and no new casts.
    if (slot.first != &type) slot = {&type, classify(type, component)};
    return slot.second;
}

ComponentKind ComponentKinds::classify(const std::type_info& type, const Behaviour& component) {
    // Comparing addresses is cheap and usually enough, so it runs over the whole list before the
    // slower comparison.
    for (const auto& [known, kind] : known_)
        if (known == &type) return kind;
    // The same type may have more than one type_info object across shared libraries.
    for (const auto& [known, kind] : known_)
        if (std::type_index(*known) == std::type_index(type)) return kind;
    ComponentKind kind;
    kind.rectTransform = dynamic_cast<const RectTransform*>(&component) != nullptr;
    kind.canvasGroup = dynamic_cast<const CanvasGroup*>(&component) != nullptr;
    kind.graphic = dynamic_cast<const Graphic*>(&component) != nullptr;
    kind.image = dynamic_cast<const Image*>(&component) != nullptr;
    kind.text = dynamic_cast<const Text*>(&component) != nullptr;
    kind.selectable = dynamic_cast<const Selectable*>(&component) != nullptr;
    kind.pointerHandler = dynamic_cast<const PointerHandler*>(&component) != nullptr;
    // The pointer may be kept because type_info objects have static storage duration.
    known_.emplace_back(&type, kind);
    return kind;
}

}  // namespace engine::ui
