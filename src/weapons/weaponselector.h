#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "weapons/WeaponEffects.h"

namespace engine::ui {
class Text;
}

// The weapon set's inventory, on the player object: the weapon objects in selection order, one
// of them active; switching with a retract and ready handshake; hiding the weapon while the
// player climbs; the reserve of every weapon, the ammunition and grenade texts, the grenade
// count and the crosshair.
class weaponselector : public engine::Behaviour {
public:
    int currentWeapon = 0;
    std::vector<engine::ObjectRef> Weapons;
    std::vector<bool> HaveWeapons;  // rebuilt, all true, when the inventory is created
    std::vector<int> WeaponsAmmo;  // -1: a weapon without ammunition
    int grenade = 10;
    float lastGrenade = 0;
    float selectInterval = 2;
    weapon_fx::SoundClip switchsound;
    weapon_fx::SoundSource myaudioSource;
    bool canswitch = true;
    bool hideweapons = false;
    engine::Ref<engine::ui::Text> ammotext;
    engine::Ref<engine::ui::Text> grenadetext;
    int currentammo = 10;
    engine::ObjectRef AIM;

    void InitCurrentWeaponAmmo(int amountAmmo);
    void UpdateCurrentWeaponAmmo(int amountAmmo);
    void PickAmmo(int weaponNumber, int amountAmmo);
    void showAIM(bool show);
    void playSwithSound();

    // Steps to the next or previous weapon the player has, as the cycle input does.
    void selectNext();
    void selectPrevious();
    int reserveOf(int weapon) const;
    // The reserve kept for the weapon on `weapon`; -1 when it is not in the list.
    int reserveFor(const engine::GameObject& weapon) const;

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    engine::Routine selectWeapon(int index);
    engine::Routine hideWeapon(int index);
    engine::Routine unhideWeapon(int index);
    void switchTo(int index);
    void showAmmo();
    int count() const { return static_cast<int>(Weapons.size()); }
    void broadcastTo(int index, const char* message);

    float nextselect = 2;
    int previousWeapon = 0;
    bool oldhideweapons = false;
    int oldAmmo = -1;
    int oldTotalAmmo = -1;
    int shownGrenades_ = -1;
};
