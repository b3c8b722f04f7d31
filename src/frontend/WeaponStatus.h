#pragma once
#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"

class WeaponTable;

namespace engine::ui {
class Text;
}

// One weapon's entry in the armoury: its price, buy button and play button. Showing the entry
// selects the weapon (owned or not) and shows its 3D model. With the weapon table set, the
// price, name and stats come from it.
class WeaponStatus : public engine::Behaviour {
public:
    bool isPrimary = true;
    int gunID = 0;
    int gunPrice = 0;
    engine::Ref<engine::ui::Text> gunpriceText;
    engine::ObjectRef buyBtn;
    engine::ObjectRef playBtn;
    engine::ObjectRef pricePanel;
    engine::AssetRef<WeaponTable> weapons;
    engine::Ref<engine::ui::Text> gunNameText;
    engine::Ref<engine::ui::Text> statsText;

    // Shows the buy button and price while weapon `id` of the category is not owned, otherwise
    // (for a primary) the play button.
    void updateGunStatus(int id, bool primary);

protected:
    void awake() override;
    void onEnable() override;
};
