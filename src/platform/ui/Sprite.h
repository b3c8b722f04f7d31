#pragma once
#include <string>

#include "engine/Math.h"

namespace engine::ui {

// A picture an Image draws, shared by every Image that names the same path. The renderer
// decodes the file on first use; `size` is the picture's size in pixels once known (zero
// before), and `border` the unstretched margins of a sliced picture in pixels: left, bottom,
// right, top.
struct Sprite {
    std::string path;
    Vec2 size{0, 0};
    Vec4 border{0, 0, 0, 0};
};

}  // namespace engine::ui
