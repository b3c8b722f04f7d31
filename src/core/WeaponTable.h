#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class LoadErrors;
class Value;
}  // namespace engine

// One weapon of the game, as data/weapons.json describes it. Primary and secondary ids count
// from 0 in each category; the player's weapon rack holds primary id k in slot k and secondary
// id k in slot k + `secondarySlotOffset`.
struct WeaponInfo {
    enum class Category { Primary, Secondary };
    static constexpr int secondarySlotOffset = 6;

    int id = 0;
    Category category = Category::Primary;
    std::string name;
    int price = 0;
    int magazine = 1;
    float fireInterval = 0.1f;  // seconds from one shot to the next
    float damage = 0;
    float spread = 0;           // degrees from the aim, at most
    float zoom = 45;            // field of view while aiming, degrees
    bool imageZoom = false;     // aiming shows the scope picture
    std::string model;          // mesh asset path, e.g. "meshes/weapons/kar98"

    bool isPrimary() const { return category == Category::Primary; }
    int rackSlot() const { return isPrimary() ? id : id + secondarySlotOffset; }
};

// The weapon table that the armoury, the gameplay scene's weapon rack and the weapon set read:
//   { "grenadePrice": 250,
//     "weapons": [ { "id": 0, "category": "Primary", "name": "KAR 98", "price": 2500, "magazine": 5,
//                    "fireInterval": 1.1, "damage": 50, "spread": 0.2, "zoom": 20,
//                    "imageZoom": true, "model": "meshes/weapons/kar98" }, ... ] }
// Every field of a weapon is required. The ids of a category are 0, 1, 2, ... with none left out
// or given twice, in any order in the file. Scene data names the table as the asset "weapons".
class WeaponTable {
public:
    static constexpr std::string_view assetPath = "weapons";

    int grenadePrice = 0;

    // In id order.
    const std::vector<WeaponInfo>& primaries() const { return primaries_; }
    const std::vector<WeaponInfo>& secondaries() const { return secondaries_; }
    // nullptr for an id outside the category.
    const WeaponInfo* primary(int id) const { return find(primaries_, id); }
    const WeaponInfo* secondary(int id) const { return find(secondaries_, id); }

    // Every problem is recorded as "label: /json/pointer: problem"; nothing on any problem.
    static std::optional<WeaponTable> fromValue(const engine::Value& data, const std::string& label,
                                                engine::LoadErrors& errors);
    static std::optional<WeaponTable> readFile(const std::filesystem::path& file, const std::string& label,
                                               engine::LoadErrors& errors);

private:
    static const WeaponInfo* find(const std::vector<WeaponInfo>& list, int id);

    std::vector<WeaponInfo> primaries_;
    std::vector<WeaponInfo> secondaries_;
};
