#pragma once
#include "weapons/crate.h"

// An explosive barrel: breaks as a crate does and leaves an explosion where it stood.
class explosive : public crate {
public:
    engine::AssetRef<engine::Prefab> explosion;

protected:
    void breakExtras() override;
};
