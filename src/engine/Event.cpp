#include "engine/Event.h"

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeInfo.h"

namespace engine {

int Event::addListener(std::function<void(const Arg&)> listener) {
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Event::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Event::invoke(const Arg& value) const {
    // Handlers may change this event (or destroy its owner); work from copies.
    const std::vector<HandlerBinding> bound = bindings;
    const auto listeners = listeners_;
    for (const auto& b : bound) {
        Behaviour* target = b.target.get();
        if (!target) continue;
        target->call(b.method, b.hasArg ? b.arg : value);
    }
    for (const auto& [id, fn] : listeners) fn(value);
}

namespace {

bool readArg(const Value& v, Arg& out, LoadContext& ctx) {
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
    ctx.deferReference(id, [&binding, component](GameObject& object) -> std::string {
        const ArgKind kind = binding.hasArg ? argKind(binding.arg) : ArgKind::None;
        for (const auto& c : object.components()) {
            const TypeInfo* info = c->typeInfo();
            if (!info || (!component.empty() && info->name() != component)) continue;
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
    out.bindings.assign(v.asArray().size(), HandlerBinding{});
    bool ok = true;
    for (size_t i = 0; i < v.asArray().size(); ++i) {
        PathScope at(ctx, std::to_string(i));
        ok = readBinding(v.asArray()[i], out.bindings[i], ctx) && ok;
    }
    return ok;
}

void FieldCodec<Event>::remap(Event& event, const CloneMap& map) {
    for (auto& b : event.bindings)
        if (Behaviour* target = b.target.get())
            if (Object* mapped = map.map(target)) b.target.reset(static_cast<Behaviour*>(mapped));
}

}  // namespace engine
