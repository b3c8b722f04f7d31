/*
 * Turns scene-data values into C++ fields, with one codec chosen at compile time for each field
 * type. FieldList pairs member pointers with those codecs and stores type-erased read, copy and
 * remap functions in a table, through which objects are handled as void pointers. Lists and
 * described structs call the codecs of their parts, so nesting follows from the types. Object and
 * component references are resolved by callbacks after read returns, so the fields being filled
 * must stay in place until then; remap later moves a clone's references to the cloned objects.
 */
#pragma once
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/LoadContext.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/TypeInfo.h"
#include "engine/Value.h"

namespace engine {

class Behaviour;
class GameObject;

// How one C++ field type reads from scene data. Every specialisation offers
//   static std::string typeName();
//   static bool read(const Value&, T&, LoadContext&);   // errors through ctx.error()
//   static void remap(T&, const CloneMap&);             // re-point references in a clone
template <class T, class Enable = void>
struct FieldCodec;

// The primary template is declared but not defined, so for an unsupported type the expression is
// invalid and the concept is false instead of breaking the build here.
template <class T>
concept HasFieldCodec = requires { FieldCodec<T>::typeName(); };

// Passes on the result of ctx.error, so a reader can report and fail in one return statement.
inline bool typeError(LoadContext& ctx, std::string_view expected, const Value& v) {
    return ctx.error("expected " + std::string(expected) + ", got " + std::string(v.kindName()));
}

template <>
struct FieldCodec<bool> {
    static std::string typeName() { return "boolean"; }
    static bool read(const Value& v, bool& out, LoadContext& ctx) {
        if (!v.isBool()) return typeError(ctx, "boolean", v);
        out = v.asBool();
        return true;
    }
    static void remap(bool&, const CloneMap&) {}
};

template <>
struct FieldCodec<int> {
    static std::string typeName() { return "integer"; }
    static bool read(const Value& v, int& out, LoadContext& ctx) {
        if (!v.isInt()) return typeError(ctx, "integer", v);
        const auto i = v.asInt();
        // Checked at full width before narrowing: 3000000000 is reported as an error, where a
        // plain cast would change its value.
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return ctx.error("integer " + std::to_string(i) + " is out of the 32-bit range");
        out = static_cast<int>(i);
        return true;
    }
    static void remap(int&, const CloneMap&) {}
};

template <>
struct FieldCodec<float> {
    static std::string typeName() { return "number"; }
    static bool read(const Value& v, float& out, LoadContext& ctx) {
        if (!v.isNumber()) return typeError(ctx, "number", v);
        const double d = v.asNumber();
        // A finite double can still be too large for a float, whose limit is about 3.4e38; 1e39 is
        // refused here.
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
            return ctx.error("number is out of range");
        out = static_cast<float>(d);
        return true;
    }
    static void remap(float&, const CloneMap&) {}
};

template <>
struct FieldCodec<std::string> {
    static std::string typeName() { return "string"; }
    static bool read(const Value& v, std::string& out, LoadContext& ctx) {
        if (!v.isString()) return typeError(ctx, "string", v);
        out = v.asString();
        return true;
    }
    static void remap(std::string&, const CloneMap&) {}
};

// Fixed-size float vectors: [x, y], [x, y, z], [x, y, z, w].
template <int N>
bool readFloats(const Value& v, float* out, LoadContext& ctx) {
    // out must point to N floats in a row. Elements are written as they are checked, so [1, 2,
    // "a"] fails with the first two already stored.
    if (!v.isArray() || v.asArray().size() != static_cast<size_t>(N))
        return ctx.error("expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        const Value& e = v.asArray()[static_cast<size_t>(i)];
        if (!e.isNumber()) {
            // The scope adds the index to the path, so the error names the element and not just
            // the array.
            PathScope at(ctx, std::to_string(i));
            return typeError(ctx, "number", e);
        }
        if (!std::isfinite(e.asNumber()) || std::abs(e.asNumber()) > std::numeric_limits<float>::max()) {
            PathScope at(ctx, std::to_string(i));
            return ctx.error("number is out of range");
        }
        out[i] = static_cast<float>(e.asNumber());
    }
    return true;
}

// Passing the address of x relies on the vector's members lying next to each other in the order x,
// y and, in the larger types, z and w.
template <>
struct FieldCodec<Vec2> {
    static std::string typeName() { return "vector2"; }
    static bool read(const Value& v, Vec2& out, LoadContext& ctx) { return readFloats<2>(v, &out.x, ctx); }
    static void remap(Vec2&, const CloneMap&) {}
};

template <>
struct FieldCodec<Vec3> {
    static std::string typeName() { return "vector3"; }
    static bool read(const Value& v, Vec3& out, LoadContext& ctx) { return readFloats<3>(v, &out.x, ctx); }
    static void remap(Vec3&, const CloneMap&) {}
};

template <>
struct FieldCodec<Vec4> {
    static std::string typeName() { return "vector4"; }
    static bool read(const Value& v, Vec4& out, LoadContext& ctx) { return readFloats<4>(v, &out.x, ctx); }
    static void remap(Vec4&, const CloneMap&) {}
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static std::string typeName() { return "rotation (Euler degrees)"; }
    static bool read(const Value& v, Quat& out, LoadContext& ctx) {
        // The angles go into a local first, so a failed read leaves the rotation unchanged.
        Vec3 e;
        if (!readFloats<3>(v, &e.x, ctx)) return false;
        out = eulerDegrees(e);
        return true;
    }
    static void remap(Quat&, const CloneMap&) {}
};

// Colours: [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static std::string typeName() { return "colour"; }
    static bool read(const Value& v, Color& out, LoadContext& ctx);
    static void remap(Color&, const CloneMap&) {}
};

// Enumerations read a name or a number. An enum lists its names with a free function found by
// argument-dependent lookup: `std::span<const EnumName<E>> enumNames(E)`.
template <class E>
struct EnumName {
    // Compared with the whole scene string, so the text must be null-terminated and match exactly,
    // including case.
    const char* name;
    E value;
};

// Separates enums that list their names from those that do not. The latter read numbers alone, and
// any number that fits the underlying type is accepted.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { enumNames(e) } -> std::convertible_to<std::span<const EnumName<E>>>;
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string typeName() { return "enumeration"; }
    static bool read(const Value& v, E& out, LoadContext& ctx) {
        if (v.isInt()) {
            using U = std::underlying_type_t<E>;
            const auto i = v.asInt();
            // Two comparisons, because the largest unsigned 64-bit value does not fit the signed
            // type of i. For an enum stored in an unsigned byte, -1 fails the first test, 255
            // passes both and 256 fails the second.
            if (i < static_cast<std::int64_t>(std::numeric_limits<U>::min()) ||
                (i > 0 && static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<U>::max())))
                return ctx.error("enumeration value " + std::to_string(i) + " is out of range");
            // Stored before the name table is consulted, so a number that is in range but not
            // listed fails with out already changed.
            out = static_cast<E>(i);
            if constexpr (NamedEnum<E>) {
                for (const auto& entry : enumNames(E{}))
                    if (entry.value == out) return true;
                return ctx.error("no enumeration value " + std::to_string(v.asInt()));
            }
            return true;
        }
        if constexpr (NamedEnum<E>) {
            if (v.isString()) {
                for (const auto& entry : enumNames(E{}))
                    if (v.asString() == entry.name) {
                        out = entry.value;
                        return true;
                    }
                return ctx.error("unknown enumeration name \"" + v.asString() + "\"");
            }
        }
        return typeError(ctx, "enumeration name or number", v);
    }
    static void remap(E&, const CloneMap&) {}
};

// Takes part only when the element type has a codec itself, which lets lists of lists and lists of
// structs work and makes HasFieldCodec false for other lists.
template <class T>
struct FieldCodec<std::vector<T>, std::enable_if_t<HasFieldCodec<T>>> {
    static std::string typeName() { return "list of " + FieldCodec<T>::typeName(); }
    static bool read(const Value& v, std::vector<T>& out, LoadContext& ctx) {
        if (!v.isArray()) return typeError(ctx, "array", v);
        const auto& items = v.asArray();
        // Sized once before reading, so deferred references into the elements stay valid.
        out.assign(items.size(), T{});
        bool ok = true;
        for (size_t i = 0; i < items.size(); ++i) {
            PathScope at(ctx, std::to_string(i));
            // The element is read before ok is looked at, so the errors of all the elements are
            // reported and not just the first.
            ok = FieldCodec<T>::read(items[i], out[i], ctx) && ok;
        }
        return ok;
    }
    static void remap(std::vector<T>& items, const CloneMap& map) {
        for (auto& item : items) FieldCodec<T>::remap(item, map);
    }
};

// References by scene id: "#id" names an object; null leaves the reference empty.
bool readReferenceId(const Value& v, std::string& id, LoadContext& ctx);

template <>
struct FieldCodec<Ref<GameObject>> {
    static std::string typeName() { return "object reference"; }
    static bool read(const Value& v, Ref<GameObject>& out, LoadContext& ctx);
    static void remap(Ref<GameObject>& ref, const CloneMap& map);
};

// A component reference names the object; the first component of the field's type there is taken.
Behaviour* findComponentOfType(GameObject& object, std::type_index type,
                               const std::function<Behaviour*(Behaviour*)>& cast);

// Covers Behaviour itself and every class derived from it. T must be a complete type where this is
// used, since the base-class test and the dynamic casts need its definition.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
    static std::string typeName() { return "component reference"; }
    static bool read(const Value& v, Ref<T>& out, LoadContext& ctx) {
        // Cleared first, so null, a malformed id or a failed lookup leaves the reference empty and
        // no earlier target survives.
        out.reset();
        std::string id;
        if (!readReferenceId(v, id, ctx)) return false;
        if (id.empty()) return true;
        // The callback holds a reference to the field itself, so the owner must not move before it
        // runs.
        ctx.deferReference(id, [&out](GameObject& object) -> std::string {
            Behaviour* found = findComponentOfType(object, typeid(T),
                                                   [](Behaviour* b) -> Behaviour* { return dynamic_cast<T*>(b); });
            if (!found) return "the object has no component of the field's type";
            // The search returns a plain Behaviour pointer, so the cast is repeated to get back to
            // T.
            out.reset(dynamic_cast<T*>(found));
            return {};
        });
        return true;
    }
    static void remap(Ref<T>& ref, const CloneMap& map) {
        // Without a counterpart in the map the reference keeps its target, so links that lead out
        // of the cloned objects still point to the originals.
        if (T* target = ref.get())
            if (Object* mapped = map.map(target)) ref.reset(dynamic_cast<T*>(mapped));
    }
};

// Shared assets (prefabs, meshes, clips...) by path, loaded once.
template <class T>
using AssetRef = std::shared_ptr<const T>;

template <class T>
struct FieldCodec<std::shared_ptr<const T>> {
    static std::string typeName() { return "asset path"; }
    static bool read(const Value& v, std::shared_ptr<const T>& out, LoadContext& ctx) {
        out.reset();
        if (v.isNull()) return true;
        if (!v.isString()) return typeError(ctx, "asset path", v);
        // The type is passed along because the result comes back without it: the static cast below
        // checks nothing and relies on asset returning an object of type T.
        auto asset = ctx.asset(typeid(T), v.asString());
        if (!asset) return false;
        out = std::static_pointer_cast<const T>(asset);
        return true;
    }
    // Nothing to re-point: a clone shares the asset with its original.
    static void remap(std::shared_ptr<const T>&, const CloneMap&) {}
};

// Marks a field the scene data must set: `f.field("target", &S::target, engine::Required)`.
struct RequiredField {};
// An empty tag whose type selects the overload of FieldList::field that marks the entry as
// required.
inline constexpr RequiredField Required{};

// Builds the field table of a component or struct.
template <class T>
class FieldList {
public:
    // Keeps a reference to the caller's vector, which must outlive the list.
    explicit FieldList(std::vector<FieldInfo>& fields) : fields_(fields) {}

    template <class F>
    FieldList& field(std::string name, F T::*member, RequiredField) {
        // The plain overload appends exactly one entry, so the last one is the field just added.
        field(std::move(name), member);
        fields_.back().required = true;
        return *this;
    }

    template <class F>
    FieldList& field(std::string name, F T::*member) {
        // Stops an unsupported member type at compile time with a readable message, before the
        // missing codec is used.
        static_assert(HasFieldCodec<F>, "this field type cannot be read from scene data");
        FieldInfo info;
        info.name = std::move(name);
        info.typeName = FieldCodec<F>::typeName();
        // The void pointer is cast straight back to T with no check, so callers must pass a
        // pointer that was a T pointer when it became void; one to a base class may hold a
        // different address.
        info.read = [member](void* object, const Value& v, LoadContext& ctx) {
            return FieldCodec<F>::read(v, static_cast<T*>(object)->*member, ctx);
        };
        // Copies the member as it is, so references in the copy still name the original's targets
        // until remap has run.
        info.copy = [member](void* target, const void* source) {
            static_cast<T*>(target)->*member = static_cast<const T*>(source)->*member;
        };
        info.remap = [member](void* object, const CloneMap& map) {
            FieldCodec<F>::remap(static_cast<T*>(object)->*member, map);
        };
        fields_.push_back(std::move(info));
        return *this;
    }

private:
    std::vector<FieldInfo>& fields_;
};

// Plain data structs nested in components describe their fields with a static member:
//   static void describe(engine::FieldList<Wave>& f) { f.field("enemies", &Wave::enemies); }
template <class T>
concept DescribedStruct = requires(FieldList<T>& f) { T::describe(f); };

// The void object must be of the type that the field table was built for.
bool readStructFields(const Value& v, void* object, const std::vector<FieldInfo>& fields, LoadContext& ctx);

template <class T>
struct FieldCodec<T, std::enable_if_t<DescribedStruct<T>>> {
    static const std::vector<FieldInfo>& fields() {
        // Built once, on first use, and shared by every value of this struct type; the language
        // makes the initialisation of a local static thread-safe. describe therefore runs a single
        // time and cannot depend on a particular object.
        static const std::vector<FieldInfo> table = [] {
            std::vector<FieldInfo> out;
            FieldList<T> list(out);
            T::describe(list);
            return out;
        }();
        return table;
    }
    static std::string typeName() { return "object"; }
    static bool read(const Value& v, T& out, LoadContext& ctx) { return readStructFields(v, &out, fields(), ctx); }
    // Goes through the same table as read, so a reference nested in a struct, or in a list of
    // structs, is reached as long as describe names the field.
    static void remap(T& object, const CloneMap& map) {
        for (const auto& f : fields()) f.remap(&object, map);
    }
};

}  // namespace engine
