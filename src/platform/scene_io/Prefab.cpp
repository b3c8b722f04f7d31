/*
 * Gives access to a prefab's template, turning a reference whose object is gone into an exception
 * instead of a null dereference.
 */
#include "platform/scene_io/Prefab.h"

#include <stdexcept>

namespace engine {

GameObject& Prefab::root() const {
    GameObject* root = root_.get();
    if (!root) throw std::logic_error("prefab \"" + path_ + "\" used after its runtime was shut down");
    return *root;
}

}  // namespace engine
