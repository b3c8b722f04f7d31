/*
 * Walks the JSON of a scene or prefab depth first, making each object and then giving it its
 * properties, components and children. build() chooses between a plain object and a prefab
 * instance, and expand() feeds a prefab's data back into build(), which is how prefabs nest. The
 * context is shared by all steps: a PathScope adds the current key or index to its path, so errors
 * point at the value being read. A faulty value is reported and passed over, and the walk
 * continues.
 */
#include "platform/scene_io/ObjectBuilder.h"

#include <algorithm>
#include <array>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TypeInfo.h"
#include "platform/scene_io/BuildContext.h"
#include "platform/scene_io/PrefabLibrary.h"

namespace engine {
namespace {

// A key has to be both listed here and handled below: one that is only handled is still reported
// as unknown, and one that is only listed is silently ignored.
constexpr std::array kObjectKeys{"name",     "id",    "tag",        "layer",    "active", "position",
                                 "rotation", "scale", "components", "children", "prefab"};

bool knownKey(const std::string& key) {
    return std::any_of(kObjectKeys.begin(), kObjectKeys.end(), [&](const char* k) { return key == k; });
}

// A prefab's own ids and file for the length of its expansion, which it then leaves.
class InstanceScope {
public:
    // Make one only after PrefabLibrary::enter() has succeeded: the constructor opens just the
    // context's scope, but the destructor ends both.
    InstanceScope(BuildContext& ctx, PrefabLibrary& prefabs, std::string file) : ctx_(ctx), prefabs_(prefabs) {
        ctx_.openScope(std::move(file));
    }
    ~InstanceScope() {
        ctx_.closeScope();
        prefabs_.leave();
    }
    InstanceScope(const InstanceScope&) = delete;
    InstanceScope& operator=(const InstanceScope&) = delete;

private:
    BuildContext& ctx_;
    PrefabLibrary& prefabs_;
};

}  // namespace

ObjectBuilder::ObjectBuilder(BuildContext& ctx, Scene& scene, PrefabLibrary* prefabs)
    : ctx_(ctx), scene_(scene), prefabs_(prefabs) {}

// Both keys are optional: a missing "name" is not reported, and missing "objects" leave the scene
// as it was.
void ObjectBuilder::buildScene(const Value& file, std::string_view expectedName) {
    if (!file.isObject()) {
        typeError(ctx_, "object", file);
        return;
    }
    for (const auto& [key, value] : file.asObject()) {
        PathScope at(ctx_, key);
        if (key == "name") {
            if (!value.isString()) typeError(ctx_, "string", value);
            else if (!expectedName.empty() && value.asString() != expectedName)
                ctx_.error("the scene is called \"" + value.asString() + "\" but its file is " + std::string(expectedName) +
                           ".json");
        } else if (key == "objects") {
            if (!value.isArray()) {
                typeError(ctx_, "array", value);
                continue;
            }
            for (size_t i = 0; i < value.asArray().size(); ++i) {
                PathScope item(ctx_, std::to_string(i));
                build(value.asArray()[i], nullptr);
            }
        } else {
            ctx_.error("unknown key \"" + key + "\"");
        }
    }
}

GameObject* ObjectBuilder::build(const Value& object, Transform* parent) {
    if (!object.isObject()) {
        typeError(ctx_, "object", object);
        return nullptr;
    }
    // Checked here for both kinds of object, so applyProperties() can pass over keys it does not
    // handle.
    for (const auto& [key, value] : object.asObject())
        if (!knownKey(key)) {
            PathScope at(ctx_, key);
            ctx_.error("unknown key \"" + key + "\"");
        }
    return object.find("prefab") ? buildInstance(object, parent) : buildPlain(object, parent);
}

GameObject* ObjectBuilder::buildPlain(const Value& object, Transform* parent) {
    if (!ctx_.countObject()) return nullptr;
    // The placeholder lets an object with a missing or wrong name still be made, so its components
    // and children are checked too.
    std::string name = "(unnamed)";
    if (const Value* given = object.find("name")) {
        PathScope at(ctx_, "name");
        if (given->isString()) name = given->asString();
        else typeError(ctx_, "string", *given);
    } else {
        ctx_.error("an object needs a \"name\"");
    }
    GameObject& made = scene_.createObject(std::move(name), parent);
    applyProperties(made, object);
    if (const Value* components = object.find("components")) {
        PathScope at(ctx_, "components");
        readComponents(made, *components);
    }
    if (const Value* children = object.find("children")) {
        PathScope at(ctx_, "children");
        buildChildren(made, *children);
    }
    return &made;
}

// The prefab's tree is made first and the instance's keys are then applied to its root, so they
// win. With layer 3 and tag "Prop" in the prefab and layer 5 in the instance, the root ends with
// layer 5 and tag "Prop". Children of the instance are added to those of the prefab.
GameObject* ObjectBuilder::buildInstance(const Value& object, Transform* parent) {
    GameObject* root = nullptr;
    const Value& path = *object.find("prefab");
    {
        // The block ends this path before the keys below are read; otherwise their errors would
        // appear under /prefab.
        PathScope at(ctx_, "prefab");
        if (path.isString()) root = expand(path.asString(), parent);
        else typeError(ctx_, "prefab path", path);
    }
    if (!root) {
        // A stand-in, so the instance's own keys are still checked.
        if (!ctx_.countObject()) return nullptr;
        root = &scene_.createObject(path.isString() ? path.asString() : "(prefab)", parent);
    }
    if (const Value* name = object.find("name")) {
        PathScope at(ctx_, "name");
        if (name->isString()) root->setName(name->asString());
        else typeError(ctx_, "string", *name);
    }
    applyProperties(*root, object);
    {
        // A required field the prefab leaves empty is the instance's to set.
        PathScope at(ctx_, "components");
        // Done before readComponents(), with the instance's path in force, so a component is
        // placed at, say, /objects/3/components/Loading in the file using the prefab. Only the
        // root's components are moved, as the instance's "components" reach no other object of the
        // prefab.
        for (const auto& c : root->components()) {
            PathScope type(ctx_, c->typeName());
            ctx_.relocateComponent(*c, ctx_.pointer());
        }
        if (const Value* components = object.find("components")) readComponents(*root, *components);
    }
    if (const Value* children = object.find("children")) {
        PathScope at(ctx_, "children");
        buildChildren(*root, *children);
    }
    return root;
}

GameObject* ObjectBuilder::expand(const std::string& path, Transform* parent) {
    if (!prefabs_) {
        ctx_.error("prefab \"" + path + "\" cannot be used here: no prefab folder is set up");
        return nullptr;
    }
    const Value* data = prefabs_->data(path, ctx_);
    // enter() is the last step that can fail, so an early return leaves nothing to undo. From the
    // next line on, the scope object owes the matching leave(), even if an exception ends the
    // build.
    if (!data || !prefabs_->enter(path, ctx_)) return nullptr;
    InstanceScope scope(ctx_, *prefabs_, prefabs_->labelOf(path));
    // Going through build() rather than buildPlain() lets a prefab's root be an instance of
    // another prefab. The scope closes on return, so an id in the prefab's file belongs to the
    // prefab, while one given by the instance goes to the surrounding scope.
    return build(*data, parent);
}

// Expects an object, which build() has checked. A value that is refused leaves the property as it
// was, which for an instance means the prefab's value.
void ObjectBuilder::applyProperties(GameObject& object, const Value& data) {
    for (const auto& [key, value] : data.asObject()) {
        PathScope at(ctx_, key);
        if (key == "id") {
            // The emptiness test must stay first, since front() in the next branch needs at least
            // one character.
            if (!value.isString() || value.asString().empty()) typeError(ctx_, "non-empty string", value);
            else if (value.asString().front() == '#') ctx_.error("an id is written without \"#\"");
            else ctx_.addId(value.asString(), object);
        } else if (key == "tag") {
            if (!value.isString() || value.asString().empty()) typeError(ctx_, "non-empty string", value);
            else object.setTag(value.asString());
        } else if (key == "layer") {
            int layer = 0;
            if (!FieldCodec<int>::read(value, layer, ctx_)) continue;
            // Both ends are valid: 31 is set, while 32 is reported and the old layer stays.
            if (layer < 0 || layer > 31) ctx_.error("layer " + std::to_string(layer) + " is outside 0..31");
            else object.setLayer(layer);
        } else if (key == "active") {
            bool active = true;
            if (FieldCodec<bool>::read(value, active, ctx_)) object.setActive(active);
        } else if (key == "position" || key == "scale") {
            // Read into a local, so a failed read cannot leave the transform half changed.
            Vec3 v{0};
            if (!FieldCodec<Vec3>::read(value, v, ctx_)) continue;
            if (key == "position") object.transform().setLocalPosition(v);
            else object.transform().setLocalScale(v);
        } else if (key == "rotation") {
            Quat q = quatIdentity();
            if (FieldCodec<Quat>::read(value, q, ctx_)) object.transform().setLocalRotation(q);
        }
    }
}

void ObjectBuilder::readComponents(GameObject& object, const Value& components) {
    if (!components.isObject()) {
        typeError(ctx_, "object", components);
        return;
    }
    // The type is the key, and the JSON reader refuses a repeated key, so one "components" object
    // names a type at most once.
    for (const auto& [type, fields] : components.asObject()) {
        PathScope at(ctx_, type);
        readComponent(object, type, fields);
    }
}

void ObjectBuilder::readComponent(GameObject& object, const std::string& typeName, const Value& fields) {
    const TypeInfo* info = TypeRegistry::instance().find(typeName);
    if (!info) {
        ctx_.error("unknown component type \"" + typeName + "\"");
        return;
    }
    // Must come before info->create() is reached, because an abstract type is registered but
    // cannot be made.
    if (!info->isComponent()) {
        ctx_.error("component type \"" + typeName + "\" cannot be created (it is abstract)");
        return;
    }
    if (!fields.isObject()) {
        typeError(ctx_, "object", fields);
        return;
    }
    // A prefab instance merges its fields into the prefab's component of the same type.
    Behaviour* component = nullptr;
    // Only the exact type matches; a component of a base or derived type does not, and a new one
    // is added beside it.
    for (const auto& c : object.components())
        if (c->typeInfo() == info) component = c.get();
    // Only a new component is tracked here. A merged one was tracked while its prefab was
    // expanded, and buildInstance() has since relocated it.
    if (!component) {
        component = &object.addComponent(info->create());
        ctx_.trackComponent(*component, *info, ctx_.pointer());
    }
    for (const auto& [key, value] : fields.asObject()) {
        PathScope at(ctx_, key);
        // Taken before the field lookup, so a field that a type itself calls "enabled" cannot be
        // set from data.
        if (key == "enabled") {
            bool enabled = true;
            if (FieldCodec<bool>::read(value, enabled, ctx_)) component->setEnabled(enabled);
            continue;
        }
        const FieldInfo* field = info->findField(key);
        if (!field) {
            ctx_.error(typeName + " has no field \"" + key + "\"");
            continue;
        }
        field->read(field->self(component), value, ctx_);
        // A null is passed to the field but not noted as given. Any other value is noted, even
        // when reading it failed.
        if (!value.isNull()) ctx_.fieldGiven(*component, key);
    }
}

void ObjectBuilder::buildChildren(GameObject& object, const Value& children) {
    if (!children.isArray()) {
        typeError(ctx_, "array", children);
        return;
    }
    // A child that could not be made does not stop the loop, and the index in the path remains its
    // position in the file.
    for (size_t i = 0; i < children.asArray().size(); ++i) {
        PathScope at(ctx_, std::to_string(i));
        build(children.asArray()[i], &object.transform());
    }
}

}  // namespace engine
