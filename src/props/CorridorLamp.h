#pragma once
#include <string>
#include <vector>

#include "core/Constants.h"
#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"
#include "platform/render/Mesh.h"

// A hanging lamp that breaks once: it swings, its sparks fly and its glowing mesh gives way to
// the dark broken one. It keeps its collider; later hits change nothing.
class CorridorLamp : public engine::Behaviour {
public:
    engine::ObjectRef NormalMesh;
    engine::AssetRef<engine::Mesh> BrokenMesh;
    engine::ObjectRef FX;
    std::vector<std::string> excludedTags{"Untagged", "Player", "GameController"};  // not read
    Constants::ItemId itemid = Constants::ItemId::ceilingBulb;

    void Crushing();
    bool isCrushed() const { return Crushed; }

protected:
    void awake() override;

private:
    bool Crushed = false;
};
