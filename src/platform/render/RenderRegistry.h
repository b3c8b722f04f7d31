#pragma once
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class RenderSettings;
class Runtime;

// The render components of one runtime that are active and enabled right now; they add and
// remove themselves as they are enabled and disabled, so a frame never searches the scenes.
class RenderRegistry {
public:
    // The runtime's registry, created on first use.
    static RenderRegistry& of(Runtime& runtime);

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<RenderSettings*>& settings() const { return settings_; }

    void add(Camera& c);
    void remove(Camera& c);
    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(Light& l);
    void remove(Light& l);
    void add(RenderSettings& s);
    void remove(RenderSettings& s);

private:
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<RenderSettings*> settings_;
};

}  // namespace engine
