#pragma once
#include "engine/Behaviour.h"
#include "engine/Object.h"

// The update prompt: shown at start when the store's version of the game (saved by the remote
// settings) differs from this build's. With `restrictUpdate` it cannot be dismissed. The first
// one created serves every scene.
class UpDateGame : public engine::Behaviour {
public:
    static engine::Ref<UpDateGame> instance;

    engine::ObjectRef upgradePopUp;
    bool restrictUpdate = false;

    bool isUpdateRequire() const;

    void btnUpdate();
    void btnCancel();

protected:
    void awake() override;
    void start() override;
};
