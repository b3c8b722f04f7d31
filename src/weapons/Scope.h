#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"
#include "platform/ui/Sprite.h"

// The scope picture on the level's HUD: it shows the sprite of the gun the level starts with,
// the first weapon of the weapon rack on `referenceObject`. The rack shows and hides it while
// the player aims a weapon flagged for image zoom.
class Scope : public engine::Behaviour {
public:
    std::vector<engine::AssetRef<engine::ui::Sprite>> scopes;
    engine::ObjectRef referenceObject;

protected:
    void start() override;
};
