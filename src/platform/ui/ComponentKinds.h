#pragma once
#include <array>
#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {
class Behaviour;
}

namespace engine::ui {

// What a component is to the UI, found once per concrete type: a UI walk of hundreds of
// elements asks for every component each frame, and a failed dynamic_cast through the handler
// interfaces costs far more than a look-up.
struct ComponentKind {
    bool rectTransform = false;
    bool canvasGroup = false;
    bool graphic = false;
    bool image = false;
    bool text = false;
    bool selectable = false;
    bool pointerHandler = false;
};

class ComponentKinds {
public:
    ComponentKind of(const Behaviour& component);

private:
    ComponentKind classify(const std::type_info& type, const Behaviour& component);

    // Direct-mapped by the type's address in front of the full list.
    static constexpr std::size_t kSlots = 64;
    std::array<std::pair<const std::type_info*, ComponentKind>, kSlots> recent_{};
    std::vector<std::pair<const std::type_info*, ComponentKind>> known_;
};

}  // namespace engine::ui
