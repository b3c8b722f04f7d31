/*
 * Answers questions about registered types by name or by C++ type, including what they inherit. A
 * TypeInfo holds only its own fields and methods; lookups walk the bases through the registry,
 * base before derived, so that the last match is the most derived one. The registry owns the infos
 * and refuses duplicates.
 */
#include "engine/TypeInfo.h"

#include <stdexcept>

#include "engine/Behaviour.h"

namespace engine {

std::string_view argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
        case ArgKind::String: return "string";
    }
    // Reached only by a value outside the enum.
    return "?";
}

std::unique_ptr<Behaviour> TypeInfo::create() const { return factory_(); }

// Bases are looked up at call time, so a derived type may be registered before its base. A base
// that isn't registered is silently skipped.
template <class Fn>
void TypeInfo::forEachInChain(Fn&& fn) const {
    for (auto base : bases_)
        if (const TypeInfo* info = TypeRegistry::instance().find(base)) info->forEachInChain(fn);
    fn(*this);
}

// Inherited fields come first. A name declared again in a derived type is listed twice, whereas
// findField returns just the derived one.
std::vector<const FieldInfo*> TypeInfo::fields() const {
    std::vector<const FieldInfo*> out;
    forEachInChain([&](const TypeInfo& t) {
        for (const auto& f : t.ownFields_) out.push_back(&f);
    });
    return out;
}

const FieldInfo* TypeInfo::findField(std::string_view name) const {
    const FieldInfo* found = nullptr;
    forEachInChain([&](const TypeInfo& t) {
        for (const auto& f : t.ownFields_)
            if (f.name == name) found = &f;
    });
    return found;
}

// Picks by fit first and by depth second. For an int argument, a base method taking int beats a
// derived one taking float; failing both, a method without a parameter is used. A float is not
// narrowed to int.
const MethodInfo* TypeInfo::findMethod(std::string_view name, ArgKind kind) const {
    const MethodInfo* exact = nullptr;
    const MethodInfo* noParam = nullptr;
    const MethodInfo* widened = nullptr;
    // Later (derived) registrations override earlier (base) ones.
    forEachInChain([&](const TypeInfo& t) {
        for (const auto& m : t.ownMethods_) {
            if (m.name != name) continue;
            if (m.parameter == kind) exact = &m;
            else if (m.parameter == ArgKind::None) noParam = &m;
            else if (kind == ArgKind::Int && m.parameter == ArgKind::Float) widened = &m;
        }
    });
    if (exact) return exact;
    if (widened) return widened;
    return noParam;
}

// Ignores the parameter, so findMethod can still return null: a method taking only a string
// doesn't fit an int argument.
bool TypeInfo::hasMethod(std::string_view name) const {
    bool found = false;
    forEachInChain([&](const TypeInfo& t) {
        for (const auto& m : t.ownMethods_)
            if (m.name == name) found = true;
    });
    return found;
}

TypeRegistry& TypeRegistry::instance() {
    // Created on first use, so types can also be registered while other globals are being
    // initialised.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::add(std::string name, std::type_index type) {
    if (find(name) || find(type)) throw std::logic_error("type registered twice: " + name);
    // Held by pointer, so the returned reference stays valid as the list grows.
    types_.push_back(std::make_unique<TypeInfo>(std::move(name), type));
    return *types_.back();
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name() == name) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    for (const auto& t : types_)
        if (t->type() == type) return t.get();
    return nullptr;
}

// Listed in the order of registration.
std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

}  // namespace engine
