#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/ui/Sprite.h"

class WeaponStatus;
class WeaponTable;

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

// The armoury: three categories (primary, secondary, grenades), one weapon of a category shown
// at a time with its 3D model; viewing a weapon selects it, a locked one is bought after a
// confirmation, grenades one at a time. The saved progress is the truth; the panel only remembers
// which entry of each category is shown.
class WeaponSelection : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> primaryCategoryText;
    engine::Ref<engine::ui::Text> secondaryCategorytext;
    engine::Ref<engine::ui::Text> grenadesCategorytext;
    engine::ObjectRef primaryGunsPanel;
    engine::ObjectRef secondaryGunsPanel;
    engine::ObjectRef grenadesPanel;
    engine::ObjectRef primaryGuns3DParent;
    engine::ObjectRef secondaryGuns3DParent;
    std::vector<engine::ObjectRef> primaryGuns;
    std::vector<engine::ObjectRef> secondaryGuns;
    std::vector<engine::ObjectRef> primaryGuns3D;
    std::vector<engine::ObjectRef> secondaryGuns3D;
    std::vector<engine::Ref<engine::ui::Image>> primaryBtnImage;
    std::vector<engine::Ref<engine::ui::Image>> secondaryBtnImage;
    engine::Ref<engine::ui::Text> grenadeAmountText;
    int grenadePrice = 250;
    // With the weapon table set, the grenade price comes from it.
    engine::AssetRef<WeaponTable> weapons;
    engine::Ref<engine::ui::Text> totalCash;
    engine::Ref<WeaponStatus> selectedWeapon;
    engine::Ref<WeaponStatus> selectedSecondary;
    engine::Ref<engine::ui::CanvasGroup> mainCanvas;
    engine::ObjectRef primaryBuyPopUp;
    engine::ObjectRef secondaryBuyPopUp;
    engine::ObjectRef notEnoughCash;
    // The chooser button of the shown weapon and of the others: a picture when set, and a tint.
    engine::AssetRef<engine::ui::Sprite> selected;
    engine::AssetRef<engine::ui::Sprite> nonSelected;
    engine::Color selectedColor{1, 1, 1, 1};
    engine::Color nonSelectedColor{1, 1, 1, 1};
    engine::Color selectedCategory{1, 1, 1, 1};
    engine::Color nonSelectedCategory{0.6f, 0.6f, 0.6f, 1};

    static engine::Ref<WeaponSelection> instance;

    void onClickGunsCatoguryButton(const std::string& category);
    void OnClickGunButton(int gunIndex);
    void OnClickSecondaryGunButton(int gunIndex);
    void OnClickBuy(bool isPrimary);
    void OnClickYes(bool isPrimary);
    void OnClickNo(bool isPrimary);
    void OnClickNotEnoughCashOK();
    void OnClickBuyGrenade();
    // The armoury offers no free cash and shows no ad: the main menu's offer is the only one.
    void OnClickFreeCash() {}
    void ShowRewardedAd() {}
    // Audio is not wired into the menu yet, so the click is silent, as it is by default.
    void sounds() {}

    // An entry's enable step: it is the shown one of its category, with its model.
    void entryShown(WeaponStatus& entry);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void showGun(bool primary, int gunIndex);
    void markChooser(std::vector<engine::Ref<engine::ui::Image>>& buttons, int chosen);
    void openPopup(const engine::ObjectRef& popup);
    void closePopup(const engine::ObjectRef& popup);
    void showGrenades();

    int shownCash_ = 0;
    bool cashShown_ = false;
};
