/*
 * Runs the armoury screen over the progress kept by PrefsManager. A chooser click goes to showGun,
 * which enables one entry; the entry's WeaponStatus saves the selection and calls back entryShown,
 * which records it and shows its model. Buying then works on that recorded entry: OnClickBuy
 * compares cash with price and opens a popup, and OnClickYes pays and unlocks. The instance must
 * be registered in awake, since entries reach this panel through it.
 */
#include "frontend/WeaponSelection.h"

#include "core/PrefsManager.h"
#include "core/WeaponTable.h"
#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "frontend/WeaponStatus.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

engine::Ref<WeaponSelection> WeaponSelection::instance;

namespace {

void setShown(const engine::ObjectRef& object, bool shown) {
    if (object) object->setActive(shown);
}

void tint(const engine::Ref<engine::ui::Text>& label, const engine::Color& colour) {
    if (label) label->color = colour;
}

}  // namespace

void WeaponSelection::awake() {
    instance.reset(this);
    // The table's price replaces the one set on the component, which counts only when no table is
    // assigned.
    if (weapons) grenadePrice = weapons->grenadePrice;
    setShown(primaryGunsPanel, true);
    setShown(secondaryGunsPanel, false);
    setShown(grenadesPanel, false);
    tint(primaryCategoryText, selectedCategory);
    tint(secondaryCategorytext, nonSelectedCategory);
    tint(grenadesCategorytext, nonSelectedCategory);
    setShown(primaryGuns3DParent, true);
    setShown(secondaryGuns3DParent, false);
    for (const auto& entry : primaryGuns) setShown(entry, false);
    // No button has index -1, so every button gets the unselected look until start marks the saved
    // weapon.
    markChooser(primaryBtnImage, -1);
    for (const auto& entry : secondaryGuns) setShown(entry, false);
    markChooser(secondaryBtnImage, -1);
}

// Both categories are prepared although only the primary panel is open, because a category click
// merely switches panels and does not choose a weapon.
void WeaponSelection::start() {
    showGun(true, PrefsManager::getSelectedGun());
    showGun(false, PrefsManager::getSelectedSecondary());
    showGrenades();
}

// Polls the balance, so purchases and changes made elsewhere appear without a notification, and
// rewrites the text only when the number differs.
void WeaponSelection::update() {
    if (!totalCash) return;
    const int cash = PrefsManager::getTotalCash();
    // The flag is needed for a first balance of 0, which equals the initial shownCash_ and would
    // otherwise never be written.
    if (cashShown_ && cash == shownCash_) return;
    shownCash_ = cash;
    cashShown_ = true;
    totalCash->setText(std::to_string(cash));
}

// Button k stands for weapon k: with chosen = 2 the third button is marked and the others are
// reset. Empty slots are skipped but keep their place in the numbering.
void WeaponSelection::markChooser(std::vector<engine::Ref<engine::ui::Image>>& buttons, int chosen) {
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        engine::ui::Image* image = buttons[k].get();
        if (!image) continue;
        const bool on = static_cast<int>(k) == chosen;
        // Without a sprite for this state the button keeps its present picture, and the tint alone
        // tells the states apart.
        if (const auto& sprite = on ? selected : nonSelected) image->sprite = sprite;
        image->color = on ? selectedColor : nonSelectedColor;
    }
}

// Hides every entry and model of the category, marks the chooser and shows the entry, whose
// enable step saves the selection and shows its model.
void WeaponSelection::showGun(bool primary, int gunIndex) {
    std::vector<engine::ObjectRef>& entries = primary ? primaryGuns : secondaryGuns;
    std::vector<engine::ObjectRef>& models = primary ? primaryGuns3D : secondaryGuns3D;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        // The chosen entry is hidden too, so clicking the weapon already on show disables and
        // enables it again, and its enable step runs anew.
        setShown(entries[k], false);
        // The model list may be shorter than the entry list; an entry without a model is still
        // usable.
        if (k < models.size()) setShown(models[k], false);
    }
    markChooser(primary ? primaryBtnImage : secondaryBtnImage, gunIndex);
    // A saved or clicked index outside the list ends here with no entry shown: with five entries,
    // 0 to 4 are accepted.
    if (gunIndex < 0 || static_cast<std::size_t>(gunIndex) >= entries.size()) return;
    setShown(entries[static_cast<std::size_t>(gunIndex)], true);
}

// Called from WeaponStatus::onEnable. The gunID serves as the index into the model list, so an
// entry with gunID 2 shows the third model and the list must follow the same numbering.
void WeaponSelection::entryShown(WeaponStatus& entry) {
    (entry.isPrimary ? selectedWeapon : selectedSecondary).reset(&entry);
    const std::vector<engine::ObjectRef>& models = entry.isPrimary ? primaryGuns3D : secondaryGuns3D;
    if (entry.gunID >= 0 && static_cast<std::size_t>(entry.gunID) < models.size())
        setShown(models[static_cast<std::size_t>(entry.gunID)], true);
}

void WeaponSelection::OnClickGunButton(int gunIndex) { showGun(true, gunIndex); }

void WeaponSelection::OnClickSecondaryGunButton(int gunIndex) { showGun(false, gunIndex); }

// Closes all three categories first and then opens the one asked for. The text must match exactly,
// case included; an unknown category leaves everything closed.
void WeaponSelection::onClickGunsCatoguryButton(const std::string& category) {
    tint(primaryCategoryText, nonSelectedCategory);
    tint(secondaryCategorytext, nonSelectedCategory);
    tint(grenadesCategorytext, nonSelectedCategory);
    setShown(primaryGunsPanel, false);
    setShown(secondaryGunsPanel, false);
    setShown(grenadesPanel, false);
    setShown(primaryGuns3DParent, false);
    setShown(secondaryGuns3DParent, false);
    if (category == "Primary") {
        setShown(primaryGunsPanel, true);
        tint(primaryCategoryText, selectedCategory);
        setShown(primaryGuns3DParent, true);
    } else if (category == "Secondary") {
        setShown(secondaryGunsPanel, true);
        tint(secondaryCategorytext, selectedCategory);
        setShown(secondaryGuns3DParent, true);
    } else if (category == "Grenades") {
        setShown(grenadesPanel, true);
        tint(grenadesCategorytext, selectedCategory);
        // The amount can have changed since the text was last written, so it is read again on
        // opening.
        showGrenades();
    }
}

// Input to the main canvas is switched off while a popup is open, which keeps the weapon and buy
// buttons behind it from reacting. Each opening needs a closePopup to switch it on again.
void WeaponSelection::openPopup(const engine::ObjectRef& popup) {
    setShown(popup, true);
    if (mainCanvas) mainCanvas->setInteractable(false);
}

void WeaponSelection::closePopup(const engine::ObjectRef& popup) {
    setShown(popup, false);
    if (mainCanvas) mainCanvas->setInteractable(true);
}

void WeaponSelection::OnClickBuy(bool isPrimary) {
    WeaponStatus* shown = (isPrimary ? selectedWeapon : selectedSecondary).get();
    if (!shown) return;
    // Cash equal to the price is enough: 500 buys a weapon costing 500, 499 opens the refusal.
    if (PrefsManager::getTotalCash() < shown->gunPrice) openPopup(notEnoughCash);
    else openPopup(isPrimary ? primaryBuyPopUp : secondaryBuyPopUp);
}

// Completes the purchase that OnClickBuy offered; the price comparison was made there, before the
// popup opened.
void WeaponSelection::OnClickYes(bool isPrimary) {
    WeaponStatus* shown = (isPrimary ? selectedWeapon : selectedSecondary).get();
    if (shown) {
        // The argument is the change to the balance, not the new total: a price of 500 is passed
        // as -500.
        PrefsManager::setTotalCash(-shown->gunPrice);
        // The saved selection is the entry on show, because enabling an entry saves its gunID.
        if (isPrimary) PrefsManager::setGunStatus(PrefsManager::getSelectedGun(), PrefsManager::unLocked);
        else PrefsManager::setSecondaryStatus(PrefsManager::getSelectedSecondary(), PrefsManager::unLocked);
        // The entry stays enabled through the purchase, so its enable step does not run again and
        // its buttons must be refreshed here.
        shown->updateGunStatus(shown->gunID, isPrimary);
    }
    // Also reached with no entry recorded, so the popup always closes and the main canvas takes
    // input again.
    closePopup(isPrimary ? primaryBuyPopUp : secondaryBuyPopUp);
}

void WeaponSelection::OnClickNo(bool isPrimary) { closePopup(isPrimary ? primaryBuyPopUp : secondaryBuyPopUp); }

void WeaponSelection::OnClickNotEnoughCashOK() { closePopup(notEnoughCash); }

// Buys one grenade at once, without a confirmation. At a price of 250, 600 cash pays for two and
// leaves 100; the third click opens the not-enough-cash popup.
void WeaponSelection::OnClickBuyGrenade() {
    if (PrefsManager::getTotalCash() < grenadePrice) {
        openPopup(notEnoughCash);
        return;
    }
    PrefsManager::setTotalCash(-grenadePrice);
    PrefsManager::setGrenadesAmount(1);
    showGrenades();
}

void WeaponSelection::showGrenades() {
    if (grenadeAmountText) grenadeAmountText->setText(std::to_string(PrefsManager::getGrenadesAmount()));
}

// selectedWeapon and selectedSecondary are not registered, as entryShown fills them at run time.
STEADY_REGISTER(WeaponSelection) {
    r.field("primaryCategoryText", &WeaponSelection::primaryCategoryText)
        .field("secondaryCategorytext", &WeaponSelection::secondaryCategorytext)
        .field("grenadesCategorytext", &WeaponSelection::grenadesCategorytext)
        .field("primaryGunsPanel", &WeaponSelection::primaryGunsPanel)
        .field("secondaryGunsPanel", &WeaponSelection::secondaryGunsPanel)
        .field("grenadesPanel", &WeaponSelection::grenadesPanel)
        .field("primaryGuns3DParent", &WeaponSelection::primaryGuns3DParent)
        .field("secondaryGuns3DParent", &WeaponSelection::secondaryGuns3DParent)
        .field("primaryGuns", &WeaponSelection::primaryGuns)
        .field("secondaryGuns", &WeaponSelection::secondaryGuns)
        .field("primaryGuns3D", &WeaponSelection::primaryGuns3D)
        .field("secondaryGuns3D", &WeaponSelection::secondaryGuns3D)
        .field("primaryBtnImage", &WeaponSelection::primaryBtnImage)
        .field("secondaryBtnImage", &WeaponSelection::secondaryBtnImage)
        .field("grenadeAmountText", &WeaponSelection::grenadeAmountText)
        .field("grenadePrice", &WeaponSelection::grenadePrice)
        .field("weapons", &WeaponSelection::weapons)
        .field("totalCash", &WeaponSelection::totalCash)
        .field("mainCanvas", &WeaponSelection::mainCanvas)
        .field("primaryBuyPopUp", &WeaponSelection::primaryBuyPopUp)
        .field("secondaryBuyPopUp", &WeaponSelection::secondaryBuyPopUp)
        .field("notEnoughCash", &WeaponSelection::notEnoughCash)
        .field("selected", &WeaponSelection::selected)
        .field("nonSelected", &WeaponSelection::nonSelected)
        .field("selectedColor", &WeaponSelection::selectedColor)
        .field("nonSelectedColor", &WeaponSelection::nonSelectedColor)
        .field("selectedCategory", &WeaponSelection::selectedCategory)
        .field("nonSelectedCategory", &WeaponSelection::nonSelectedCategory)
        .method("onClickGunsCatoguryButton", &WeaponSelection::onClickGunsCatoguryButton)
        .method("OnClickGunButton", &WeaponSelection::OnClickGunButton)
        .method("OnClickSecondaryGunButton", &WeaponSelection::OnClickSecondaryGunButton)
        .method("OnClickBuy", &WeaponSelection::OnClickBuy)
        .method("OnClickYes", &WeaponSelection::OnClickYes)
        .method("OnClickNo", &WeaponSelection::OnClickNo)
        .method("OnClickNotEnoughCashOK", &WeaponSelection::OnClickNotEnoughCashOK)
        .method("OnClickBuyGrenade", &WeaponSelection::OnClickBuyGrenade)
        .method("OnClickFreeCash", &WeaponSelection::OnClickFreeCash)
        .method("ShowRewardedAd", &WeaponSelection::ShowRewardedAd)
        .method("sounds", &WeaponSelection::sounds);
}
