/*
 * Turns the JSON weapon data into a checked WeaponTable, or into a list of errors and no table at
 * all. fromValue is the centre: a Reader fetches typed fields and records problems, readWeapon
 * builds one weapon from them, and checkIds sorts each category and makes sure that ids equal
 * positions, which the lookup by id relies on. Checking goes on after a problem where it can, so
 * one run may report several. Static constants at the end register the asset loader, which comes
 * in through readFile, and the data check, which calls fromValue directly.
 */
#include "core/WeaponTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/Runtime.h"
#include "engine/Value.h"
#include "platform/scene_io/AssetLoaders.h"
#include "platform/scene_io/DataFolder.h"
#include "platform/scene_io/DataKinds.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/LoadError.h"

namespace {

// Reads one file's fields, recording each problem with its pointer; `ok` falls on the first.
class Reader {
public:
    // Both arguments are kept as references, so the label and the error list must outlive the
    // Reader.
    Reader(const std::string& label, engine::LoadErrors& errors) : label_(label), errors_(errors) {}

    bool ok() const { return ok_; }
    void problem(const std::string& pointer, std::string message) {
        errors_.add({label_, pointer, std::move(message)});
        ok_ = false;
    }

    // Records a missing field itself, so callers that get nullptr only need to stop. The pointer
    // is the parent's path plus the key, such as "/weapons/2/price".
    const engine::Value* member(const engine::Value& object, const std::string& at, std::string_view key) {
        const engine::Value* v = object.find(key);
        if (!v) problem(at + "/" + std::string(key), "missing");
        return v;
    }

    // The 0 returned on a problem is only a filler, as in the other typed readers; ok() tells
    // whether the value counts.
    int integer(const engine::Value& object, const std::string& at, std::string_view key, int min) {
        const engine::Value* v = member(object, at, key);
        if (!v) return 0;
        const std::string where = at + "/" + std::string(key);
        if (!v->isInt()) {
            problem(where, "expected an integer, got " + std::string(v->kindName()));
            return 0;
        }
        // The range is tested before the cast, so a number too large for int is reported and not
        // cut down to another value.
        if (v->asInt() < min || v->asInt() > std::numeric_limits<int>::max()) {
            problem(where, "expected an integer from " + std::to_string(min) + " up to 2147483647");
            return 0;
        }
        return static_cast<int>(v->asInt());
    }

    float number(const engine::Value& object, const std::string& at, std::string_view key, double min, double max) {
        const engine::Value* v = member(object, at, key);
        if (!v) return 0;
        const std::string where = at + "/" + std::string(key);
        if (!v->isNumber()) {
            problem(where, "expected a number, got " + std::string(v->kindName()));
            return 0;
        }
        const double d = v->asNumber();
        // The finite test is needed for NaN, which would pass both comparisons because each of
        // them is false for it.
        if (!std::isfinite(d) || d < min || d > max) {
            problem(where, "expected a number from " + trim(min) + " to " + trim(max));
            return 0;
        }
        return static_cast<float>(d);
    }

    bool boolean(const engine::Value& object, const std::string& at, std::string_view key) {
        const engine::Value* v = member(object, at, key);
        if (!v) return false;
        if (!v->isBool()) {
            problem(at + "/" + std::string(key), "expected true or false, got " + std::string(v->kindName()));
            return false;
        }
        return v->asBool();
    }

    // An empty text is a problem too, so an empty result tells the caller that the field has
    // already been reported.
    std::string text(const engine::Value& object, const std::string& at, std::string_view key) {
        const engine::Value* v = member(object, at, key);
        if (!v) return {};
        if (!v->isString() || v->asString().empty()) {
            problem(at + "/" + std::string(key), "expected a non-empty text, got " + std::string(v->kindName()));
            return {};
        }
        return v->asString();
    }

private:
    // std::to_string writes six decimals, which would clutter the messages: "0.010000" becomes
    // "0.01", and "60.000000" loses its zeros and then its point. The zeros of a whole number such
    // as 100000 stay, since the erasing stops at the point.
    static std::string trim(double d) {
        std::string s = std::to_string(d);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }

    const std::string& label_;
    engine::LoadErrors& errors_;
    bool ok_ = true;
};

// Must list the same fields that readWeapon reads: one read there but left out here would be
// reported as unknown in every weapon that has it.
constexpr std::string_view weaponKeys[] = {"id",     "category",   "name", "price", "magazine",  "fireInterval",
                                           "damage", "spread",     "zoom", "imageZoom", "model"};

std::optional<WeaponInfo> readWeapon(Reader& r, const engine::Value& w, const std::string& at) {
    if (!w.isObject()) {
        r.problem(at, "expected a weapon object, got " + std::string(w.kindName()));
        return std::nullopt;
    }
    // A key outside the list is a problem, so a misspelt field is named itself and not only
    // noticed as the missing one.
    for (const auto& [key, value] : w.asObject())
        if (std::find(std::begin(weaponKeys), std::end(weaponKeys), key) == std::end(weaponKeys))
            r.problem(at + "/" + key, "unknown field");
    WeaponInfo info;
    info.id = r.integer(w, at, "id", 0);
    const std::string category = r.text(w, at, "category");
    // An empty category was reported by text() already, so the last branch leaves it alone; the
    // model check below does the same.
    if (category == "Primary") info.category = WeaponInfo::Category::Primary;
    else if (category == "Secondary") info.category = WeaponInfo::Category::Secondary;
    else if (!category.empty()) r.problem(at + "/category", "expected \"Primary\" or \"Secondary\", got \"" + category + "\"");
    info.name = r.text(w, at, "name");
    info.price = r.integer(w, at, "price", 0);
    info.magazine = r.integer(w, at, "magazine", 1);
    info.fireInterval = r.number(w, at, "fireInterval", 0.01, 60);
    info.damage = r.number(w, at, "damage", 0, 100000);
    info.spread = r.number(w, at, "spread", 0, 90);
    info.zoom = r.number(w, at, "zoom", 1, 179);
    info.imageZoom = r.boolean(w, at, "imageZoom");
    info.model = r.text(w, at, "model");
    if (!info.model.empty() && !engine::DataFolder::isSafeRelativePath(info.model))
        r.problem(at + "/model", "\"" + info.model + "\" is not a path inside the data folder");
    // ok() speaks for the whole file, so after an earlier problem a faultless weapon is dropped as
    // well. Its fields have been checked by then, and fromValue would return no table anyway.
    if (!r.ok()) return std::nullopt;
    return info;
}

// Ids of a category must be exactly 0..n-1; the list is sorted by id on success. The first fault
// of a category is reported: everything after it would only repeat it.
void checkIds(Reader& r, std::vector<std::pair<WeaponInfo, std::string>>& list, std::string_view category) {
    // The sort is stable, so of two weapons with the same id the later one in the file comes
    // second and is the one reported.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first.id < b.first.id; });
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int id = list[i].first.id;
        if (id == static_cast<int>(i)) continue;
        // In sorted order the first mismatch is a repeat or a gap. Ids 0, 0, 1 fail at position 1,
        // where the id equals the one before it; ids 0, 2 fail there too, but as 1 missing.
        if (i > 0 && list[i - 1].first.id == id)
            r.problem(list[i].second + "/id", std::string(category) + " id " + std::to_string(id) + " is given twice");
        else
            r.problem(list[i].second + "/id", std::string(category) + " ids must run 0, 1, 2, ... without a gap; " +
                                                  std::to_string(i) + " is missing");
        return;
    }
}

}  // namespace

// The id serves directly as the position, which holds because checkIds accepts only 0 to n-1 in
// order. The result points into the table's own vector, so it must not be used after the table is
// gone.
const WeaponInfo* WeaponTable::find(const std::vector<WeaponInfo>& list, int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(id)];
}

std::optional<WeaponTable> WeaponTable::fromValue(const engine::Value& data, const std::string& label,
                                                  engine::LoadErrors& errors) {
    Reader r(label, errors);
    if (!data.isObject()) {
        r.problem("", "expected an object with \"grenadePrice\" and \"weapons\"");
        return std::nullopt;
    }
    for (const auto& [key, value] : data.asObject())
        if (key != "grenadePrice" && key != "weapons") r.problem("/" + key, "unknown field");
    WeaponTable table;
    table.grenadePrice = r.integer(data, "", "grenadePrice", 0);
    const engine::Value* weapons = r.member(data, "", "weapons");
    // A missing list was recorded by member(), so only one of the wrong kind is reported here.
    // Either way there is nothing to go through.
    if (weapons && !weapons->isArray()) r.problem("/weapons", "expected a list of weapons");
    if (!weapons || !weapons->isArray()) return std::nullopt;

    // Each weapon travels with its JSON pointer, because after the sort its position no longer
    // tells where it stood in the file.
    std::vector<std::pair<WeaponInfo, std::string>> primaries, secondaries;
    const engine::Value::Array& list = weapons->asArray();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/weapons/" + std::to_string(i);
        if (auto info = readWeapon(r, list[i], at)) (info->isPrimary() ? primaries : secondaries).emplace_back(*info, at);
    }
    // Asked only while nothing has failed, since otherwise the list may be empty just because its
    // weapons were dropped. An empty secondary list is accepted.
    if (primaries.empty() && r.ok()) r.problem("/weapons", "no primary weapon");
    checkIds(r, primaries, "primary");
    checkIds(r, secondaries, "secondary");
    if (!r.ok()) return std::nullopt;
    // Both lists are sorted by now, so appending in turn puts id k at index k.
    for (auto& [info, at] : primaries) table.primaries_.push_back(std::move(info));
    for (auto& [info, at] : secondaries) table.secondaries_.push_back(std::move(info));
    return table;
}

std::optional<WeaponTable> WeaponTable::readFile(const std::filesystem::path& file, const std::string& label,
                                                 engine::LoadErrors& errors) {
    const auto data = engine::readJsonFile(file, label, errors);
    if (!data) return std::nullopt;
    return fromValue(*data, label, errors);
}

namespace {

// The table is an asset so that scene data names it ("weapons") and the scene checker reads it
// with every scene that does.
void installWeaponTableAsset(engine::Runtime& runtime, const std::filesystem::path& dataDir) {
    engine::Services& services = runtime.services();
    // Uses the loader service if there is one and creates it if not, so this installer does not
    // depend on another having run before it.
    engine::AssetLoaders& loaders =
        services.find<engine::AssetLoaders>() ? services.get<engine::AssetLoaders>() : services.emplace<engine::AssetLoaders>();
    // The folder path is captured by value, so the loader does not depend on the lifetime of the
    // installer's parameter.
    loaders.add<WeaponTable>("weapon table", [dataDir](const std::string& path, engine::LoadContext& ctx)
                                                 -> std::shared_ptr<const WeaponTable> {
        if (path != WeaponTable::assetPath) {
            ctx.error("the weapon table is \"" + std::string(WeaponTable::assetPath) + "\", not \"" + path + "\"");
            return nullptr;
        }
        const engine::DataFolder folder(dataDir);
        const std::filesystem::path file = dataDir / "weapons.json";
        engine::LoadErrors errors;
        auto table = WeaponTable::readFile(file, folder.label(file), errors);
        // The errors carry the file label and JSON pointer, and each is passed on to the load
        // context as text before the missing table ends the load.
        for (const engine::LoadError& e : errors.all()) ctx.error(e.text());
        if (!table) return nullptr;
        return std::make_shared<const WeaponTable>(std::move(*table));
    });
}

// Initialising this constant is what registers the installer; its value is not used.
[[maybe_unused]] const bool registered = engine::AssetKinds::add(&installWeaponTableAsset);

// The data check reads the table even where no scene names it, and the fuzzer feeds it.
[[maybe_unused]] const bool checked = engine::DataKinds::add(
    {"weapon table", "weapons.json", [](const engine::Value& data, const engine::DataFile& file, engine::LoadErrors& errors) {
         // The table is thrown away, as this check is only after the problems added to errors.
         WeaponTable::fromValue(data, file.label, errors);
     }});

}  // namespace
