/*
 * Fills one armoury entry from the weapon table in awake, then on each enabling saves its weapon
 * as the selected one, sets the buttons by ownership and reports to the WeaponSelection instance.
 * That panel calls updateGunStatus again after a purchase.
 */
#include "frontend/WeaponStatus.h"

#include <cstdio>

#include "core/PrefsManager.h"
#include "core/WeaponTable.h"
#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "frontend/WeaponSelection.h"
#include "platform/ui/Text.h"

namespace {

std::string statsLine(const WeaponInfo& w) {
    char line[160];
    // The rate turns seconds per shot into shots per minute, and adding 0.5 before the cast rounds
    // it: 0.09 gives 666.67 and prints 667. Damage is cut to a whole number.
    std::snprintf(line, sizeof line, "DAMAGE %d   MAGAZINE %d   RATE %d/MIN", static_cast<int>(w.damage), w.magazine,
                  static_cast<int>(60.0f / w.fireInterval + 0.5f));
    return line;
}

}  // namespace

// Without a table, or without a row for this gunID, the price and texts set on the component stay.
void WeaponStatus::awake() {
    if (!weapons) return;
    const WeaponInfo* info = isPrimary ? weapons->primary(gunID) : weapons->secondary(gunID);
    if (!info) return;
    gunPrice = info->price;
    if (gunNameText) gunNameText->setText(info->name);
    if (statsText) statsText->setText(statsLine(*info));
}

void WeaponStatus::onEnable() {
    if (gunpriceText) gunpriceText->setText(std::to_string(gunPrice));
    if (isPrimary) PrefsManager::setSelectedGun(gunID);
    else PrefsManager::setSelectedSecondary(gunID);
    updateGunStatus(gunID, isPrimary);
    if (WeaponSelection* armoury = WeaponSelection::instance.get()) armoury->entryShown(*this);
}

void WeaponStatus::updateGunStatus(int id, bool primary) {
    const std::string status = primary ? PrefsManager::getGunStatus(id) : PrefsManager::getSecondaryStatus(id);
    const bool owned = status == PrefsManager::unLocked;
    if (buyBtn) buyBtn->setActive(!owned);
    if (pricePanel) pricePanel->setActive(!owned);
    // A secondary entry leaves the play button as it is.
    if (primary && playBtn) playBtn->setActive(owned);
}

STEADY_REGISTER(WeaponStatus) {
    r.field("isPrimary", &WeaponStatus::isPrimary)
        .field("gunID", &WeaponStatus::gunID)
        .field("gunPrice", &WeaponStatus::gunPrice)
        .field("gunpriceText", &WeaponStatus::gunpriceText)
        .field("buyBtn", &WeaponStatus::buyBtn)
        .field("playBtn", &WeaponStatus::playBtn)
        .field("pricePanel", &WeaponStatus::pricePanel)
        .field("weapons", &WeaponStatus::weapons)
        .field("gunNameText", &WeaponStatus::gunNameText)
        .field("statsText", &WeaponStatus::statsText);
}
