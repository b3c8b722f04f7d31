/*
 * Turns the cycle input into weapon switches and copies the ammunition and grenade counts into
 * their texts. Each frame update() refreshes changed texts, reads the input and starts a routine
 * where one is needed; the routines send doRetract or doNormal around a wait and flip the active
 * flags. switchTo() changes currentWeapon at once, while the objects follow half a second later.
 * Reserves live in WeaponsAmmo under the same index as Weapons, so a count can be read or changed
 * while its weapon is inactive.
 */
#include "weapons/weaponselector.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Registration.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

void weaponselector::awake() {
    // All weapons go inactive first; start() then brings out weapon 0 through the same routine as
    // a switch.
    for (const engine::ObjectRef& weapon : Weapons)
        if (weapon) weapon->setActive(false);
    currentWeapon = 0;
    grenade = 10;
    canswitch = true;
    HaveWeapons.assign(Weapons.size(), true);
    // Filled only when empty, so reserves set beforehand are kept. InitCurrentWeaponAmmo() has the
    // same guard for a call that comes before this one.
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
}

void weaponselector::start() { startRoutine(selectWeapon(currentWeapon)); }

void weaponselector::update() {
    showAmmo();
    // The grenade text changes only with the count; rewriting it every frame would lay it out again.
    if (grenadetext && grenade != shownGrenades_) {
        shownGrenades_ = grenade;
        grenadetext->setText(std::to_string(grenade));
    }

    const engine::Input* input = runtime().services().find<engine::Input>();
    const float now = time().time();
    const float axis = input ? input->getAxis("CycleWeapons") : 0.0f;
    const bool pressed = input && input->getButtonDown("CycleWeapons");
    // With an interval of 2, a switch at 10.0 lets the next one happen just after 12.0. nextselect
    // starts at 2, so input in the first two seconds is ignored.
    if (now > nextselect && canswitch) {
        if (axis > 0 || (pressed && !hideweapons)) {
            nextselect = now + selectInterval;
            selectNext();
        } else if (axis < 0 && !hideweapons) {
            nextselect = now + selectInterval;
            selectPrevious();
        }
    }

    if (hideweapons != oldhideweapons) {
        if (hideweapons)
            startRoutine(hideWeapon(currentWeapon));
        else
            startRoutine(unhideWeapon(currentWeapon));
    }
}

void weaponselector::showAmmo() {
    const int entry = reserveOf(currentWeapon);
    // A reserve of -1 gives an empty text; 7 loaded with 21 in reserve reads "7 / 21".
    if (currentammo == oldAmmo && entry == oldTotalAmmo) return;
    oldAmmo = currentammo;
    oldTotalAmmo = entry;
    if (!ammotext) return;
    ammotext->setText(entry == -1 ? std::string() : std::to_string(currentammo) + " / " + std::to_string(entry));
}

void weaponselector::selectNext() {
    // Index 0 is the fallback that makes the cycle wrap: from the last of three weapons the loop
    // finds nothing and 0 is chosen.
    int next = 0;
    for (int i = currentWeapon + 1; i < count(); ++i)
        if (HaveWeapons[static_cast<size_t>(i)]) {
            next = i;
            break;
        }
    switchTo(next);
}

void weaponselector::selectPrevious() {
    int previous = 0;
    // From weapon 0 the search begins at the end of the list: with three owned weapons it finds 2,
    // while from 2 it finds 1.
    const int from = currentWeapon == 0 ? count() : currentWeapon;
    for (int i = from - 1; i >= 0; --i)
        if (HaveWeapons[static_cast<size_t>(i)]) {
            previous = i;
            break;
        }
    switchTo(previous);
}

void weaponselector::switchTo(int index) {
    // Stored before currentWeapon changes, because selectWeapon() needs to know which weapon to
    // put away. If the search came back to the same weapon, no sound is played and no routine
    // starts.
    previousWeapon = currentWeapon;
    currentWeapon = index;
    if (currentWeapon == previousWeapon) return;
    playSwithSound();
    startRoutine(selectWeapon(currentWeapon));
}

void weaponselector::broadcastTo(int index, const char* message) {
    // An index outside the list or an empty reference sends nothing, so callers can pass
    // previousWeapon or currentWeapon unchecked.
    if (index < 0 || index >= count()) return;
    if (const engine::ObjectRef& weapon = Weapons[static_cast<size_t>(index)])
        weapon->broadcastMessage(message, {}, engine::SendMode::DontRequireReceiver);
}

// The half second leaves the old weapon time to retract before it goes inactive. previousWeapon is
// read again after the wait, so this relies on switches being further apart than that, as the
// default selectInterval keeps those from the input.
engine::Routine weaponselector::selectWeapon(int index) {
    broadcastTo(previousWeapon, "doRetract");
    co_await engine::seconds(0.5f);
    if (previousWeapon >= 0 && previousWeapon < count())
        if (const engine::ObjectRef& old = Weapons[static_cast<size_t>(previousWeapon)]) old->setActive(false);
    // With an index outside the list the old weapon has still been put away and none replaces it.
    if (index < 0 || index >= count()) co_return;
    if (const engine::ObjectRef& weapon = Weapons[static_cast<size_t>(index)]) weapon->setActive(true);
    broadcastTo(index, "doNormal");
}

engine::Routine weaponselector::hideWeapon(int index) {
    broadcastTo(index, "doRetract");
    co_await engine::seconds(0.15f);
    if (index >= 0 && index < count())
        if (const engine::ObjectRef& weapon = Weapons[static_cast<size_t>(index)]) weapon->setActive(false);
    // update() compares these two flags, so copying the value here marks the change as carried
    // out.
    oldhideweapons = hideweapons;
}

engine::Routine weaponselector::unhideWeapon(int index) {
    co_await engine::seconds(0.15f);
    if (index >= 0 && index < count())
        if (const engine::ObjectRef& weapon = Weapons[static_cast<size_t>(index)]) weapon->setActive(true);
    broadcastTo(index, "doNormal");
    oldhideweapons = hideweapons;
}

void weaponselector::InitCurrentWeaponAmmo(int amountAmmo) {
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(WeaponsAmmo.size())) return;
    // Adds to the reserve, where UpdateCurrentWeaponAmmo() replaces it: with 10 held, 30 gives 40
    // here and 30 there.
    WeaponsAmmo[static_cast<size_t>(currentWeapon)] += amountAmmo;
}

void weaponselector::UpdateCurrentWeaponAmmo(int amountAmmo) {
    if (currentWeapon < 0 || currentWeapon >= static_cast<int>(WeaponsAmmo.size())) return;
    WeaponsAmmo[static_cast<size_t>(currentWeapon)] = amountAmmo;
}

// A pickup for a weapon outside the list is ignored rather than written past its end.
void weaponselector::PickAmmo(int weaponNumber, int amountAmmo) {
    if (weaponNumber < 0 || weaponNumber >= static_cast<int>(WeaponsAmmo.size())) return;
    int& entry = WeaponsAmmo[static_cast<size_t>(weaponNumber)];
    entry += amountAmmo;
    // The reserve is kept for whichever weapon was named, but only the current one is told. It
    // receives the new total, not the amount: 20 picked up on top of 10 sends 30.
    if (weaponNumber != currentWeapon || weaponNumber >= count()) return;
    if (const engine::ObjectRef& weapon = Weapons[static_cast<size_t>(weaponNumber)])
        weapon->broadcastMessage("pickAmmo", entry, engine::SendMode::DontRequireReceiver);
}

int weaponselector::reserveOf(int weapon) const {
    // Outside the list this is 0, not -1, since -1 marks a weapon without ammunition and blanks
    // the text.
    if (weapon < 0 || weapon >= static_cast<int>(WeaponsAmmo.size())) return 0;
    return WeaponsAmmo[static_cast<size_t>(weapon)];
}

int weaponselector::reserveFor(const engine::GameObject& weapon) const {
    // The two lists can differ in length, so the search ends with the shorter.
    for (size_t i = 0; i < Weapons.size() && i < WeaponsAmmo.size(); ++i)
        if (Weapons[i].get() == &weapon) return WeaponsAmmo[i];
    return -1;
}

void weaponselector::showAIM(bool show) {
    if (AIM) AIM->setActive(show);
}

void weaponselector::playSwithSound() { weapon_fx::play(myaudioSource, switchsound); }

STEADY_REGISTER(weaponselector) {
    r.field("currentWeapon", &weaponselector::currentWeapon)
        .field("Weapons", &weaponselector::Weapons)
        .field("WeaponsAmmo", &weaponselector::WeaponsAmmo)
        .field("grenade", &weaponselector::grenade)
        .field("lastGrenade", &weaponselector::lastGrenade)
        .field("selectInterval", &weaponselector::selectInterval)
        .field("switchsound", &weaponselector::switchsound)
        .field("myaudioSource", &weaponselector::myaudioSource)
        .field("canswitch", &weaponselector::canswitch)
        .field("hideweapons", &weaponselector::hideweapons)
        .field("ammotext", &weaponselector::ammotext)
        .field("grenadetext", &weaponselector::grenadetext)
        .field("currentammo", &weaponselector::currentammo)
        .field("AIM", &weaponselector::AIM)
        .method("InitCurrentWeaponAmmo", &weaponselector::InitCurrentWeaponAmmo)
        .method("UpdateCurrentWeaponAmmo", &weaponselector::UpdateCurrentWeaponAmmo)
        .method("showAIM", &weaponselector::showAIM)
        .method("playSwithSound", &weaponselector::playSwithSound);
}
