/*
 * Fills a TypeInfo from a component's member pointers, so scene data and by-name calls can reach
 * typed members through a plain Behaviour. STEADY_REGISTER defines a static Registrar, which runs
 * before main in the usual case: it adds the type, sets a factory where possible, then passes a
 * TypeBuilder to the body. Each builder call appends one entry and returns the builder for
 * chaining.
 */
#pragma once
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/Behaviour.h"
#include "engine/FieldCodec.h"
#include "engine/TypeInfo.h"

namespace engine {

// Reference and const are stripped first, so `const std::string&` counts as String. The assert
// depends on P and so fires only when an unsupported type is used.
template <class P>
constexpr ArgKind argKindOf() {
    using D = std::decay_t<P>;
    if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
    else static_assert(sizeof(P) == 0, "a method called by name takes no argument or one int, float, bool or string");
}

template <class P>
std::decay_t<P> argValue(const Arg& arg) {
    using D = std::decay_t<P>;
    // An int argument also serves a float parameter: 3 arrives as 3.0f. There is no conversion the
    // other way; any other mismatch yields a value-initialized D, such as 0 or an empty string.
    if constexpr (std::is_same_v<D, float>) {
        if (const int* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    }
    if (const D* v = std::get_if<D>(&arg)) return *v;
    return D{};
}

// Builds a component's registration: its fields (scene data), its methods that answer by
// name, and the registered types it derives from.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info), fields_(info.ownFields_) {}

    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        fields_.field(std::move(name), member);
        // The cast to T* must come before the one to void*, because T's address can differ from
        // its Behaviour part's under multiple inheritance. back() is the entry the line above
        // appended.
        info_.ownFields_.back().self = [](Behaviour* b) -> void* { return static_cast<T*>(b); };
        return *this;
    }

    template <class F>
    TypeBuilder& field(std::string name, F T::*member, RequiredField) {
        field(std::move(name), member);
        info_.ownFields_.back().required = true;
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& method(std::string name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "a method called by name takes at most one argument");
        MethodInfo m;
        m.name = std::move(name);
        // The assert limits the pack to one type, so the fold yields that type's kind. Without an
        // argument, `parameter` keeps its default.
        if constexpr (sizeof...(A) == 1) m.parameter = (argKindOf<A>(), ...);
        // `fn` is captured by value, as the lambda outlives this call. A Routine result is started
        // on the component and its handle returned; other results are dropped and give an empty
        // handle.
        m.call = [fn](Behaviour& b, const Arg& arg) -> RoutineHandle {
            T& self = static_cast<T&>(b);
            (void)arg;
            if constexpr (std::is_void_v<R>) {
                (self.*fn)(argValue<A>(arg)...);
                return {};
            } else if constexpr (std::is_same_v<R, Routine>) {
                return b.startRoutine((self.*fn)(argValue<A>(arg)...));
            } else {
                (void)(self.*fn)(argValue<A>(arg)...);
                return {};
            }
        };
        info_.ownMethods_.push_back(std::move(m));
        return *this;
    }

    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        // Stores just the type's identity: B may not be registered yet, since static
        // initialization order across source files is not fixed.
        info_.bases_.push_back(typeid(B));
        return *this;
    }

private:
    TypeInfo& info_;
    FieldList<T> fields_;
};

template <class T>
struct Registrar {
    Registrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
        TypeInfo& info = TypeRegistry::instance().add(name, typeid(T));
        // Abstract types and those without a default constructor get no factory here, but their
        // fields and methods are still registered for derived types.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.factory_ = [] { return std::unique_ptr<Behaviour>(std::make_unique<T>()); };
        TypeBuilder<T> builder(info);
        describe(builder);
    }
};

}  // namespace engine

// Registers a component type under its class name. The body that follows fills in `r`:
//   STEADY_REGISTER(CorridorLamp) {
//       r.field("NormalMesh", &CorridorLamp::NormalMesh).method("Crushing", &CorridorLamp::Crushing);
//   }
#define STEADY_REGISTER(Type)                                                                   \
    static void steadyDescribe_##Type(::engine::TypeBuilder<Type>& r);                          \
    [[maybe_unused]] static const ::engine::Registrar<Type> steadyRegistrar_##Type{#Type,      \
                                                                                  &steadyDescribe_##Type}; \
    static void steadyDescribe_##Type(::engine::TypeBuilder<Type>& r)
