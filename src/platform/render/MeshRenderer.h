#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class RenderRegistry;

// Draws a shared mesh at its object's transform while enabled and active. Material i colours
// submesh i; submeshes beyond the list keep the mesh's own colours.
class MeshRenderer : public Behaviour {
public:
    AssetRef<Mesh> mesh;
    std::vector<Material> materials;

    MeshRenderer();
    ~MeshRenderer() override;

    // One material for every submesh.
    void setColor(Color color);
    Material materialFor(size_t submesh) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderRegistry;
    RenderRegistry* registry_ = nullptr;
    int registrySlot_ = -1;
};

}  // namespace engine
