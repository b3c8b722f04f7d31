/*
 * Holds the scene-data readers that need no template: colours, object references and the fields of
 * described structs. A reference is read in two steps: its id is checked at once, and the pointer
 * is filled in by a callback when the object is handed over. Struct reading sends each key to the
 * matching entry of a field table and carries on after an error, so one load can report several.
 */
#include "engine/FieldCodec.h"

#include <cmath>
#include <cstdlib>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"

namespace engine {
namespace {

// Needs at least two characters in s; the caller's length check sees to that. "80" gives 128 /
// 255, about 0.502, while "1g" fails because parsing stops after one character.
bool hexByte(std::string_view s, float& out) {
    char buf[3] = {s[0], s[1], 0};
    char* end = nullptr;
    const long v = std::strtol(buf, &end, 16);
    if (end != buf + 2) return false;
    out = static_cast<float>(v) / 255.0f;
    return true;
}

}  // namespace

bool FieldCodec<Color>::read(const Value& v, Color& out, LoadContext& ctx) {
    if (v.isString()) {
        const std::string& s = v.asString();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return ctx.error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        // Parsed into a local, so a bad digit leaves out as it was. The seven-character form keeps
        // the alpha that Color starts with.
        Color c;
        const std::string_view hex(s);
        if (!hexByte(hex.substr(1), c.r) || !hexByte(hex.substr(3), c.g) || !hexByte(hex.substr(5), c.b) ||
            (s.size() == 9 && !hexByte(hex.substr(7), c.a)))
            return ctx.error("bad hexadecimal digits in colour \"" + s + "\"");
        out = c;
        return true;
    }
    if (!v.isArray() || (v.asArray().size() != 3 && v.asArray().size() != 4))
        return ctx.error("expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
    // Starting from ones gives a three-number colour an alpha of 1.
    float parts[4] = {1, 1, 1, 1};
    const auto& items = v.asArray();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].isNumber()) {
            PathScope at(ctx, std::to_string(i));
            return typeError(ctx, "number", items[i]);
        }
        // Components above 1 or below 0 are accepted; the limit is on magnitude.
        if (std::abs(items[i].asNumber()) > 1e6) {
            PathScope at(ctx, std::to_string(i));
            return ctx.error("colour component is out of range");
        }
        parts[i] = static_cast<float>(items[i].asNumber());
    }
    out = Color{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

bool readReferenceId(const Value& v, std::string& id, LoadContext& ctx) {
    id.clear();
    if (v.isNull()) return true;
    // A bare "#" is refused here, so after success an empty id can only mean null. "#door" gives
    // "door".
    if (!v.isString() || v.asString().size() < 2 || v.asString()[0] != '#')
        return ctx.error("expected a reference \"#id\" or null");
    id = v.asString().substr(1);
    return true;
}

bool FieldCodec<Ref<GameObject>>::read(const Value& v, Ref<GameObject>& out, LoadContext& ctx) {
    out.reset();
    std::string id;
    if (!readReferenceId(v, id, ctx)) return false;
    if (id.empty()) return true;
    // The callback writes through a reference to out, so the field must not move or be destroyed
    // before it has run.
    ctx.deferReference(id, [&out](GameObject& object) -> std::string {
        out.reset(&object);
        return {};
    });
    return true;
}

void FieldCodec<Ref<GameObject>>::remap(Ref<GameObject>& ref, const CloneMap& map) {
    if (GameObject* target = ref.get())
        if (Object* mapped = map.map(target)) ref.reset(static_cast<GameObject*>(mapped));
}

// The cast alone decides the match, so with a dynamic_cast a component of a class derived from the
// wanted one is found too.
Behaviour* findComponentOfType(GameObject& object, std::type_index,
                               const std::function<Behaviour*(Behaviour*)>& cast) {
    for (const auto& c : object.components())
        if (Behaviour* b = cast(c.get())) return b;
    return nullptr;
}

// Fields that the data leaves out are not touched and keep the values the object already has.
bool readStructFields(const Value& v, void* object, const std::vector<FieldInfo>& fields, LoadContext& ctx) {
    if (!v.isObject()) return typeError(ctx, "object", v);
    bool ok = true;
    for (const auto& [key, value] : v.asObject()) {
        const FieldInfo* field = nullptr;
        for (const auto& f : fields)
            if (f.name == key) field = &f;
        // Opened before the unknown-key test so that this error also carries the key in its path.
        PathScope at(ctx, key);
        if (!field) {
            ok = ctx.error("unknown field \"" + key + "\"") && ok;
            continue;
        }
        ok = field->read(object, value, ctx) && ok;
    }
    for (const auto& f : fields) {
        const Value* given = v.find(f.name);
        // An explicit null counts as missing for a required field.
        if (f.required && (!given || given->isNull())) ok = ctx.error("missing required field \"" + f.name + "\"") && ok;
    }
    return ok;
}

}  // namespace engine
