/*
 * Lets each weapon class register members it inherits without repeating the long shared list.
 * `common` makes a `Fields` wrapper around the class's type builder, registers the shared names
 * and returns the wrapper; `rays` and the weapon's own calls then add to that same builder.
 */
#pragma once
#include "engine/Registration.h"
#include "platform/render/Camera.h"
#include "weapons/firearm.h"

// Registers fields and methods a weapon class inherits from `firearm` under the class's own
// type, one call per name: `weapon_fields::Fields<Kar98>(r)("speed", &firearm::speed)`.
namespace weapon_fields {

// Needed because `&Kar98::speed` still has a type that points into `firearm`, where the member is
// declared. Each call converts such a pointer to one into `T`, which the language allows when the
// declaring class is an unambiguous, non-virtual base of `T`.
template <class T>
class Fields {
public:
    explicit Fields(engine::TypeBuilder<T>& r) : r_(r) {}

    template <class F, class B>
    Fields& operator()(const char* name, F B::*member) {
        // For `speed`, `B` is deduced as `firearm` and `F` as the field's type. Returning `*this`
        // is what lets the calls be chained.
        r_.template field<F>(name, static_cast<F T::*>(member));
        return *this;
    }

    template <class B>
    Fields& method(const char* name, void (B::*fn)()) {
        // A pointer to a virtual method still dispatches at the call, so registering
        // `firearm::doRetract` runs the override in `MG42Shooter`.
        r_.method(name, static_cast<void (T::*)()>(fn));
        return *this;
    }
    // The same conversion for a method with one argument, whose type `A` is deduced.
    template <class B, class A>
    Fields& method(const char* name, void (B::*fn)(A)) {
        r_.method(name, static_cast<void (T::*)(A)>(fn));
        return *this;
    }

private:
    // Only a reference: the builder must outlive this wrapper and its copies.
    engine::TypeBuilder<T>& r_;
};

// The fields every firearm has, in the order the weapons list them, and its three answers.
template <class T>
Fields<T> common(engine::TypeBuilder<T>& r) {
    Fields<T> f(r);
    f("normalposition", &firearm::normalposition)("aimposition", &firearm::aimposition)(
        "retractPos", &firearm::retractPos)("aimFOV", &firearm::aimFOV)("normalFOV", &firearm::normalFOV)(
        "weaponnormalFOV", &firearm::weaponnormalFOV)("weaponaimFOV", &firearm::weaponaimFOV)(
        "speed", &firearm::speed)("myAudioSource", &firearm::myAudioSource)("emptySound", &firearm::emptySound)(
        "fireSound", &firearm::fireSound)("readySound", &firearm::readySound)("readyAnim", &firearm::readyAnim)(
        "hideAnim", &firearm::hideAnim)("ammo", &firearm::ammo)("currentammo", &firearm::currentammo)(
        "clipSize", &firearm::clipSize)("meleeweapon", &firearm::meleeweapon)(
        "weaponcamera", &firearm::weaponcamera)("recoilCamera", &firearm::recoilCamera)(
        "runXrotation", &firearm::runXrotation)("runYrotation", &firearm::runYrotation)(
        "runposition", &firearm::runposition)("grenadethrower", &firearm::grenadethrower)(
        "player", &firearm::player);
    f.method("doNormal", &firearm::doNormal).method("doRetract", &firearm::doRetract).method("pickAmmo",
                                                                                             &firearm::pickAmmo);
    // Returned by value, yet the copy refers to the same builder, so later calls add to the same
    // registration.
    return f;
}

// The shot resolver's settings of a ray weapon.
template <class T>
void rays(Fields<T>& f) {
    // Takes the wrapper from `common` by reference and registers through it, so it can follow
    // directly in a weapon's registration.
    f("rayfirer", &firearm::rayfirer)("projectilecount", &firearm::projectilecount)(
        "inaccuracy", &firearm::inaccuracy)("force", &firearm::force)("damage", &firearm::damage)(
        "range", &firearm::range);
}

}  // namespace weapon_fields
