#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Arg.h"
#include "engine/FieldCodec.h"
#include "engine/Object.h"

namespace engine {

class Behaviour;

// A handler bound in scene data: a target component, the name of one of its registered methods
// and an optional argument. Without an argument of its own the binding passes on the event's.
struct HandlerBinding {
    Ref<Behaviour> target;
    std::string method;
    Arg arg;
    bool hasArg = false;
};

// A list of handlers raised by a widget (a click, a slider's change): the bindings from scene
// data first, then listeners added in code.
class Event {
public:
    std::vector<HandlerBinding> bindings;

    int addListener(std::function<void(const Arg&)> listener);
    void removeListener(int id);
    void removeAllListeners();
    int listenerCount() const;

    void invoke(const Arg& value = {}) const;

private:
    struct Listener {
        int id;
        std::function<void(const Arg&)> fn;
        bool removed;
    };
    // A listener removed while the event runs (perhaps by itself) is only marked; it goes
    // once the outermost raise is over.
    mutable std::vector<Listener> listeners_;
    mutable std::vector<Listener> added_;  // added while the event runs
    mutable int invoking_ = 0;
    int nextId_ = 1;
};

// Scene data: [{"target": "#id", "component": "Loading", "method": "LoadLevel", "arg": 2}, ...]
// The component name is optional (the first component that has the method is taken); the
// method must exist and take the argument given, which the loader checks.
template <>
struct FieldCodec<Event> {
    static std::string typeName() { return "handler list"; }
    static bool read(const Value& v, Event& out, LoadContext& ctx);
    static void remap(Event& event, const CloneMap& map);
};

}  // namespace engine
