/*
 * Reads a widget's handlers from scene data and raises them. Loading checks each entry's keys,
 * then defers the search for the target component until the object with the given id is handed
 * over. A raise calls the bindings by method name, then the code listeners. A depth counter ties
 * adding, removing and raising together: while it is above zero, new listeners wait in a second
 * list and removed ones are only marked, and the outermost raise settles both.
 */
#include "engine/Event.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeInfo.h"

namespace engine {

// Ids count up from 1 and are not reused, so an id kept after its listener has gone matches no
// later one.
int Event::addListener(std::function<void(const Arg&)> listener) {
    // During a raise the newcomer goes to added_, since growing listeners_ could move the very
    // function that is running.
    const int id = nextId_++;
    (invoking_ > 0 ? added_ : listeners_).push_back({id, std::move(listener), false});
    return id;
}

// Marked listeners can still sit in the list while a raise runs, so they are skipped; those in
// added_ count once the raise has merged them.
int Event::listenerCount() const {
    return static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return !l.removed; }));
}

// Both lists are searched because a listener may be removed in the same raise that added it. An id
// that matches nothing is ignored.
void Event::removeListener(int id) {
    for (auto* list : {&listeners_, &added_})
        for (auto& l : *list)
            if (l.id == id) l.removed = true;
    // Erasing in mid-raise would shift later listeners under the loop's index, so marks made then
    // are left for the end of invoke.
    if (invoking_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

void Event::removeAllListeners() {
    for (auto& l : listeners_) l.removed = true;
    // Nothing in added_ runs before it is merged, so it can be emptied even in mid-raise.
    added_.clear();
    if (invoking_ == 0) listeners_.clear();
}

void Event::invoke(const Arg& value) const {
    // Raised every frame by drags, so nothing here allocates (but a long text argument's copy).
    // Handlers may add bindings or listeners, seen from the next raise on.
    ++invoking_;
    // The count is taken up front so that appended bindings wait their turn; the second loop test
    // covers a handler that shortens the list.
    const size_t boundCount = bindings.size();
    for (size_t i = 0; i < boundCount && i < bindings.size(); ++i) {
        Behaviour* target = bindings[i].target.get();
        const TypeInfo* info = target ? target->typeInfo() : nullptr;
        if (!info) continue;
        // A copy, because a handler that grows bindings may move the element this came from.
        const Arg arg = bindings[i].hasArg ? bindings[i].arg : value;
        if (const MethodInfo* method = info->findMethod(bindings[i].method, argKind(arg)))
            method->call(*target, arg);
        else
            target->call(bindings[i].method, arg);  // reports the mismatch
    }
    const size_t listenerCount = listeners_.size();
    for (size_t i = 0; i < listenerCount && i < listeners_.size(); ++i)
        if (!listeners_[i].removed) listeners_[i].fn(value);
    // A nested raise only brings the depth back to 1 or more and leaves the lists alone. At zero
    // the marked entries go first, then the waiting ones are appended in the order they were
    // added.
    if (--invoking_ == 0) {
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
        for (auto& l : added_)
            if (!l.removed) listeners_.push_back(std::move(l));
        added_.clear();
    }
}

namespace {

bool readArg(const Value& v, Arg& out, LoadContext& ctx) {
    // The int test comes before the number test so that 2 stays an int and 2.5 becomes a float,
    // which matters when an overload is picked by kind.
    if (v.isBool()) out = v.asBool();
    else if (v.isInt()) out = static_cast<int>(v.asInt());
    else if (v.isNumber()) out = static_cast<float>(v.asNumber());
    else if (v.isString()) out = v.asString();
    else return ctx.error("a handler argument is an int, a float, a bool or a string");
    return true;
}

bool readBinding(const Value& v, HandlerBinding& binding, LoadContext& ctx) {
    if (!v.isObject()) return typeError(ctx, "object", v);
    std::string id;
    std::string component;
    for (const auto& [key, value] : v.asObject()) {
        PathScope at(ctx, key);
        if (key == "target") {
            if (!readReferenceId(value, id, ctx)) return false;
            if (id.empty()) return ctx.error("a handler needs a target");
        } else if (key == "component") {
            if (!value.isString()) return typeError(ctx, "string", value);
            component = value.asString();
            if (!TypeRegistry::instance().find(component)) return ctx.error("unknown component type \"" + component + "\"");
        } else if (key == "method") {
            if (!value.isString()) return typeError(ctx, "string", value);
            binding.method = value.asString();
        } else if (key == "arg") {
            if (!readArg(value, binding.arg, ctx)) return false;
            binding.hasArg = true;
        } else {
            return ctx.error("unknown handler key \"" + key + "\"");
        }
    }
    if (id.empty()) return ctx.error("a handler needs a \"target\"");
    if (binding.method.empty()) return ctx.error("a handler needs a \"method\"");
    // The lambda keeps a reference to the binding, which must therefore stay at its address until
    // the lookup has run; the component name is copied. An empty string returned means success,
    // other text is the error.
    ctx.deferReference(id, [&binding, component](GameObject& object) -> std::string {
        const ArgKind kind = binding.hasArg ? argKind(binding.arg) : ArgKind::None;
        for (const auto& c : object.components()) {
            const TypeInfo* info = c->typeInfo();
            if (!info || (!component.empty() && info->name() != component)) continue;
            // Components without the method are passed over, but the first one that has it
            // decides: if its overloads do not fit the argument, later components are not tried.
            if (!info->hasMethod(binding.method)) continue;
            // Without an argument of its own a binding passes the widget's value, so any
            // overload may be the one called; with one, it must fit.
            if (binding.hasArg && !info->findMethod(binding.method, kind))
                return "method " + info->name() + "." + binding.method + " does not take " +
                       std::string(argKindName(kind));
            binding.target.reset(c.get());
            return {};
        }
        return component.empty() ? "no component of the target has a method \"" + binding.method + "\""
                                 : "the target has no " + component + " with a method \"" + binding.method + "\"";
    });
    return true;
}

}  // namespace

bool FieldCodec<Event>::read(const Value& v, Event& out, LoadContext& ctx) {
    if (!v.isArray()) return typeError(ctx, "array of handlers", v);
    // Sized once, since the deferred lookups hold references to the elements.
    out.bindings.assign(v.asArray().size(), HandlerBinding{});
    bool ok = true;
    for (size_t i = 0; i < v.asArray().size(); ++i) {
        PathScope at(ctx, std::to_string(i));
        // The read stands before ok, so one bad handler does not keep the others from being
        // checked.
        ok = readBinding(v.asArray()[i], out.bindings[i], ctx) && ok;
    }
    return ok;
}

// A target with no counterpart in the map keeps its old value, so a cloned widget can still call a
// component outside the cloned objects.
void FieldCodec<Event>::remap(Event& event, const CloneMap& map) {
    for (auto& b : event.bindings)
        if (Behaviour* target = b.target.get())
            if (Object* mapped = map.map(target)) b.target.reset(static_cast<Behaviour*>(mapped));
}

}  // namespace engine
