#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Arg.h"
#include "engine/Routine.h"

namespace engine {

class Behaviour;
class CloneMap;
class LoadContext;
class Value;

// One scene-data field of a component or struct: how to read it from scene data, copy it to
// a clone and re-point its references inside a cloned hierarchy.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(void* object, const Value& value, LoadContext& ctx)> read;
    std::function<void(void* target, const void* source)> copy;
    std::function<void(void* object, const CloneMap& map)> remap;
    // The scene data must give it a value; the loader reports a missing one as an error.
    bool required = false;
    // For component fields: the address of the registering type inside a component, which is
    // what `read`, `copy` and `remap` take.
    void* (*self)(Behaviour*) = nullptr;
};

// A method that answers by name: handlers, delayed calls and messages. A method returning a
// Routine is started as one; `call` then returns its handle.
struct MethodInfo {
    std::string name;
    ArgKind parameter = ArgKind::None;
    std::function<RoutineHandle(Behaviour& self, const Arg& arg)> call;
};

// What the registry knows of one component or struct type.
class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    bool isComponent() const { return static_cast<bool>(factory_); }

    std::unique_ptr<Behaviour> create() const;

    // Own fields and those of registered base types, base first.
    std::vector<const FieldInfo*> fields() const;
    const FieldInfo* findField(std::string_view name) const;

    // The overload that takes `kind`; failing that a parameterless one (the argument is dropped),
    // or one taking a float when an int is given. nullptr when nothing answers.
    const MethodInfo* findMethod(std::string_view name, ArgKind kind) const;
    bool hasMethod(std::string_view name) const;

    // Filled by TypeBuilder.
    std::function<std::unique_ptr<Behaviour>()> factory_;
    std::vector<FieldInfo> ownFields_;
    std::vector<MethodInfo> ownMethods_;
    std::vector<std::type_index> bases_;

private:
    template <class Fn>
    void forEachInChain(Fn&& fn) const;

    std::string name_;
    std::type_index type_;
};

// All registered types. Filled by static registrations before main, read-only afterwards.
class TypeRegistry {
public:
    static TypeRegistry& instance();

    TypeInfo& add(std::string name, std::type_index type);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

}  // namespace engine
