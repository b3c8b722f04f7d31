#include "platform/anim/AnimationData.h"

#include <cmath>
#include <limits>

#include "platform/scene_io/JsonReader.h"

namespace engine {

namespace {

// A blend between two states beyond this is a typo in the data, not a wish.
constexpr float kLongestBlend = 10;

using Json = Value;

// Reads one file, keeping the JSON pointer of the value being read for error messages.
class Reader {
public:
    explicit Reader(const std::string& label) : label_(label) {}

    // `checkAnimationFile` takes this text apart again, so the label, the pointer and the ": "
    // between them must keep their order and form. An empty pointer, meaning the whole document,
    // is shown as "/".
    [[noreturn]] void fail(const std::string& where, const std::string& message) const {
        throw AnimationDataError(label_ + ": " + (where.empty() ? "/" : where) + ": " + message);
    }

    // Tests for an object itself, so callers may pass a value of unknown kind. A missing member is
    // reported at its parent's pointer, as it has no place of its own.
    const Json& member(const Json& object, const std::string& where, const char* key) const {
        if (!object.isObject()) fail(where, "expected an object");
        const Json* found = object.find(key);
        if (!found) fail(where, std::string("\"") + key + "\" is missing");
        return *found;
    }
    const Json* optional(const Json& object, const char* key) const { return object.find(key); }
    std::string text(const Json& v, const std::string& where) const {
        if (!v.isString() || v.asString().empty()) fail(where, "expected a non-empty text");
        return v.asString();
    }
    float number(const Json& v, const std::string& where) const {
        if (!v.isNumber() || !std::isfinite(v.asNumber())) fail(where, "expected a number");
        // Tested while still a double, since converting one beyond float's range is undefined:
        // 1e38 passes, 1e39 is refused.
        if (std::abs(v.asNumber()) > std::numeric_limits<float>::max()) fail(where, "the number is out of range");
        return static_cast<float>(v.asNumber());
    }
    float nonNegative(const Json& v, const std::string& where) const {
        const float n = number(v, where);
        if (n < 0) fail(where, "expected a number of 0 or more");
        return n;
    }
    Vec3 vector(const Json& v, const std::string& where) const {
        if (!v.isArray() || v.asArray().size() != 3) fail(where, "expected an array of 3 numbers");
        const auto& a = v.asArray();
        // The index goes into the pointer, so a bad second number of a value is reported at
        // ".../value/1".
        return {number(a[0], where + "/0"), number(a[1], where + "/1"), number(a[2], where + "/2")};
    }
    const Json::Array& array(const Json& v, const std::string& where) const {
        if (!v.isArray()) fail(where, "expected an array");
        return v.asArray();
    }
    // Gathers the names it passes over, so when none matches the message can list them all, such
    // as "once, loop, clamp" for a wrap mode.
    template <class E, std::size_t N>
    E choice(const Json& v, const std::string& where, const std::pair<const char*, E> (&options)[N]) const {
        const std::string name = text(v, where);
        std::string known;
        for (const auto& [n, e] : options) {
            if (name == n) return e;
            known += known.empty() ? n : std::string(", ") + n;
        }
        fail(where, "\"" + name + "\" is not one of " + known);
    }

private:
    // A reference, not a copy: the label must outlive the reader.
    const std::string& label_;
};

// The texts in these tables are the spellings a file may use, matched exactly, case included.
constexpr std::pair<const char*, WrapMode> kWrapModes[] = {
    {"once", WrapMode::Once}, {"loop", WrapMode::Loop}, {"clamp", WrapMode::Clamp}};
constexpr std::pair<const char*, CurveProperty> kProperties[] = {
    {"position", CurveProperty::Position}, {"rotation", CurveProperty::Rotation}, {"scale", CurveProperty::Scale}};
constexpr std::pair<const char*, CurveInterpolation> kInterpolations[] = {
    {"linear", CurveInterpolation::Linear}, {"step", CurveInterpolation::Step}, {"smooth", CurveInterpolation::Smooth}};
constexpr std::pair<const char*, AnimatorParameterType> kParameterTypes[] = {
    {"int", AnimatorParameterType::Int}, {"float", AnimatorParameterType::Float},
    {"bool", AnimatorParameterType::Bool}, {"trigger", AnimatorParameterType::Trigger}};
constexpr std::pair<const char*, ConditionMode> kModes[] = {
    {"if", ConditionMode::If},         {"ifNot", ConditionMode::IfNot},   {"greater", ConditionMode::Greater},
    {"less", ConditionMode::Less},     {"equals", ConditionMode::Equals}, {"notEqual", ConditionMode::NotEqual}};

Arg argOf(const Reader& r, const Json& v, const std::string& where) {
    if (v.isBool()) return v.asBool();
    // Asked before the general number test, so an integer reaches the event's method as an int and
    // not as a float.
    if (v.isInt()) {
        if (v.asInt() < std::numeric_limits<int>::min() || v.asInt() > std::numeric_limits<int>::max())
            r.fail(where, "the integer is out of the 32-bit range");
        return static_cast<int>(v.asInt());
    }
    if (v.isNumber()) return r.number(v, where);
    if (v.isString()) return v.asString();
    r.fail(where, "an event's argument is a number, a boolean or a text");
}

TransformCurve readCurve(const Reader& r, const Json& j, const std::string& at, float length) {
    TransformCurve curve;
    // Read without `text`, because an empty path is allowed here: it means the animated object
    // itself.
    if (const Json* path = r.optional(j, "path")) {
        if (!path->isString()) r.fail(at + "/path", "expected a text");
        curve.path = path->asString();
    }
    curve.property = r.choice(r.member(j, at, "property"), at + "/property", kProperties);
    if (const Json* i = r.optional(j, "interpolation")) curve.interpolation = r.choice(*i, at + "/interpolation", kInterpolations);
    const Json::Array& keys = r.array(r.member(j, at, "keys"), at + "/keys");
    if (keys.empty()) r.fail(at + "/keys", "a curve needs at least one key");
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string where = at + "/keys/" + std::to_string(k);
        const float time = r.nonNegative(r.member(keys[k], where, "time"), where + "/time");
        // A key exactly at the clip's end is allowed.
        if (time > length) r.fail(where + "/time", "the key lies beyond the clip's length");
        // Equal times are refused too, so neighbouring keys span more than zero time when sampled.
        // The comparison is between floats, so two times that differ in the file but round to the
        // same float also fail.
        if (!curve.times.empty() && time <= curve.times.back()) r.fail(where + "/time", "keys must be in rising time order");
        curve.times.push_back(time);
        // Times and values grow together, which lets the samplers use an index found among the
        // times to pick a value.
        curve.values.push_back(r.vector(r.member(keys[k], where, "value"), where + "/value"));
    }
    return curve;
}

std::shared_ptr<AnimationClip> readClip(const Reader& r, const Json& j, const std::string& at) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = r.text(r.member(j, at, "name"), at + "/name");
    clip->length = r.number(r.member(j, at, "length"), at + "/length");
    // Settled before events and curves are read, as their times are checked against it.
    if (clip->length <= 0) r.fail(at + "/length", "expected a number above 0");
    if (const Json* wrap = r.optional(j, "wrap")) clip->wrapMode = r.choice(*wrap, at + "/wrap", kWrapModes);
    if (const Json* eventList = r.optional(j, "events")) {
        const Json::Array& events = r.array(*eventList, at + "/events");
        for (std::size_t i = 0; i < events.size(); ++i) {
            const std::string where = at + "/events/" + std::to_string(i);
            AnimationEvent e;
            e.time = r.nonNegative(r.member(events[i], where, "time"), where + "/time");
            if (e.time > clip->length) r.fail(where + "/time", "the event lies beyond the clip's length");
            e.function = r.text(r.member(events[i], where, "function"), where + "/function");
            if (const Json* arg = r.optional(events[i], "arg")) e.arg = argOf(r, *arg, where + "/arg");
            clip->events.push_back(std::move(e));
        }
    }
    if (const Json* curveList = r.optional(j, "curves")) {
        const Json::Array& curves = r.array(*curveList, at + "/curves");
        for (std::size_t i = 0; i < curves.size(); ++i)
            clip->curves.push_back(readCurve(r, curves[i], at + "/curves/" + std::to_string(i), clip->length));
    }
    // Comes last because it works on the filled lists. It sorts the events, so a file may list
    // them in any order, unlike keys, and it builds the quaternions that rotation curves are
    // sampled from.
    clip->prepare();
    return clip;
}

// Searches the states read so far, so it gives right answers only once the whole state list is in
// the controller. The result is an index into that list, which must not be reordered afterwards.
int stateIndex(const Reader& r, const AnimatorController& c, const Json& v, const std::string& where) {
    const int index = c.findState(r.text(v, where));
    if (index < 0) r.fail(where, "no state is named \"" + v.asString() + "\"");
    return index;
}

AnimatorTransition readTransition(const Reader& r, const AnimatorController& c, const Json& j, const std::string& at) {
    AnimatorTransition t;
    const Json& from = r.member(j, at, "from");
    t.from = from == Json("Any") ? AnimatorTransition::kAnyState : stateIndex(r, c, from, at + "/from");
    t.to = stateIndex(r, c, r.member(j, at, "to"), at + "/to");
    if (const Json* exit = r.optional(j, "exitTime")) {
        t.hasExitTime = true;
        t.exitTime = r.nonNegative(*exit, at + "/exitTime");
    }
    if (const Json* offset = r.optional(j, "offset")) t.offset = r.nonNegative(*offset, at + "/offset");
    if (const Json* duration = r.optional(j, "duration")) {
        t.duration = r.nonNegative(*duration, at + "/duration");
        if (t.duration > kLongestBlend) r.fail(at + "/duration", "a blend longer than 10 seconds");
    }
    if (const Json* self = r.optional(j, "canTransitionToSelf")) {
        if (!self->isBool()) r.fail(at + "/canTransitionToSelf", "expected true or false");
        t.canTransitionToSelf = self->asBool();
    }
    if (const Json* conditionList = r.optional(j, "conditions")) {
        const Json::Array& conditions = r.array(*conditionList, at + "/conditions");
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            const std::string where = at + "/conditions/" + std::to_string(i);
            const Json& cj = conditions[i];
            AnimatorCondition cond;
            const std::string name = r.text(r.member(cj, where, "parameter"), where + "/parameter");
            cond.parameter = c.findParameter(name);
            if (cond.parameter < 0) r.fail(where + "/parameter", "no parameter is named \"" + name + "\"");
            const AnimatorParameterType type = c.parameters[static_cast<std::size_t>(cond.parameter)].type;
            const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            cond.mode = flag ? ConditionMode::If : ConditionMode::Equals;
            if (const Json* mode = r.optional(cj, "mode")) cond.mode = r.choice(*mode, where + "/mode", kModes);
            const bool flagMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
            if (flag != flagMode)
                r.fail(where + "/mode", flag ? "a bool or trigger is tested with \"if\" or \"ifNot\""
                                             : "a number is compared with \"greater\", \"less\", \"equals\" or \"notEqual\"");
            if (const Json* threshold = r.optional(cj, "threshold")) cond.threshold = r.number(*threshold, where + "/threshold");
            else if (!flag) r.fail(where, "\"threshold\" is missing");
            t.conditions.push_back(cond);
        }
    }
    if (t.conditions.empty() && !t.hasExitTime) r.fail(at, "a transition needs conditions or an exit time");
    return t;
}

// `file` must already hold its clips. Parameters and states are read before transitions whatever
// their order in the JSON, since transitions store indexes into both lists.
std::shared_ptr<AnimatorController> readController(const Reader& r, const Json& j, const AnimationFile& file,
                                                   const std::string& label) {
    const std::string at = "/controller";
    auto c = std::make_shared<AnimatorController>();
    // The controller is named after its file; the JSON has no say in it.
    c->name = label;
    if (const Json* parameterList = r.optional(j, "parameters")) {
        const Json::Array& parameters = r.array(*parameterList, at + "/parameters");
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const std::string where = at + "/parameters/" + std::to_string(i);
            AnimatorParameter p;
            p.name = r.text(r.member(parameters[i], where, "name"), where + "/name");
            // Asked before the new one is added, or it would find itself. Unique names keep the
            // lookups in conditions unambiguous.
            if (c->findParameter(p.name) >= 0) r.fail(where + "/name", "a second parameter named \"" + p.name + "\"");
            p.type = r.choice(r.member(parameters[i], where, "type"), where + "/type", kParameterTypes);
            // One number field serves all the parameter types, so true is stored as 1 and false as
            // 0.
            if (const Json* d = r.optional(parameters[i], "default"))
                p.defaultValue = d->isBool() ? (d->asBool() ? 1.0f : 0.0f) : r.number(*d, where + "/default");
            c->parameters.push_back(std::move(p));
        }
    }
    const Json::Array& states = r.array(r.member(j, at, "states"), at + "/states");
    if (states.empty()) r.fail(at + "/states", "a controller needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string where = at + "/states/" + std::to_string(i);
        AnimatorState s;
        s.name = r.text(r.member(states[i], where, "name"), where + "/name");
        if (c->findState(s.name) >= 0) r.fail(where + "/name", "a second state named \"" + s.name + "\"");
        if (const Json* clip = r.optional(states[i], "clip")) {
            // The state shares ownership of the clip with the file, so the controller can outlive
            // the `AnimationFile` it was read into.
            s.clip = file.clip(r.text(*clip, where + "/clip"));
            if (!s.clip) r.fail(where + "/clip", "the file has no clip named \"" + clip->asString() + "\"");
        }
        if (const Json* speed = r.optional(states[i], "speed")) s.speed = r.number(*speed, where + "/speed");
        c->states.push_back(std::move(s));
    }
    // The first state listed is the default unless the file names another. The list is known not
    // to be empty by now, so index 0 exists.
    c->defaultState = 0;
    if (const Json* d = r.optional(j, "defaultState")) c->defaultState = stateIndex(r, *c, *d, at + "/defaultState");
    if (const Json* transitionList = r.optional(j, "transitions")) {
        const Json::Array& transitions = r.array(*transitionList, at + "/transitions");
        for (std::size_t i = 0; i < transitions.size(); ++i)
            c->transitions.push_back(readTransition(r, *c, transitions[i], at + "/transitions/" + std::to_string(i)));
    }
    return c;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationFile::clip(std::string_view name) const {
    for (const auto& c : clips)
        if (c->name == name) return c;
    return nullptr;
}

// Throws `AnimationDataError` at the first problem. Clips and controller are both optional, so an
// empty object gives an empty result.
AnimationFile animationFromData(const Value& root, const std::string& label) {
    const Reader r(label);
    if (!root.isObject()) r.fail("", "expected an object");
    AnimationFile file;
    if (const Json* clipList = r.optional(root, "clips")) {
        const Json::Array& clips = r.array(*clipList, "/clips");
        for (std::size_t i = 0; i < clips.size(); ++i) {
            auto clip = readClip(r, clips[i], "/clips/" + std::to_string(i));
            // Two clips of one name would leave the second out of reach, as `clip` returns the
            // first match.
            if (file.clip(clip->name)) r.fail("/clips/" + std::to_string(i) + "/name", "a second clip named \"" + clip->name + "\"");
            file.clips.push_back(std::move(clip));
        }
    }
    if (const Json* controller = r.optional(root, "controller")) file.controller = readController(r, *controller, file, label);
    return file;
}

AnimationFile parseAnimationFile(std::string_view json, const std::string& label) {
    LoadErrors errors;
    const auto root = parseJson(json, label, errors);
    // Relies on an error having been added whenever no value comes back. Only the first is passed
    // on, since an exception carries one message.
    if (!root) throw AnimationDataError(errors.all().front().text());
    return animationFromData(*root, label);
}

AnimationFile loadAnimationFile(const DataFolder& folder, const std::string& path) {
    LoadErrors errors;
    const auto root = readDataFile(folder, path, errors);
    if (!root) throw AnimationDataError(errors.all().front().text());
    return animationFromData(*root, folder.label(folder.root() / path));
}

// Reads the data just to see whether it throws, and discards the result. Reading stops at the
// first problem, so a file adds at most one error per check.
void checkAnimationFile(const Value& data, const DataFile& file, LoadErrors& errors) {
    try {
        animationFromData(data, file.label);
    } catch (const AnimationDataError& e) {
        // "label: /pointer: problem", split back into its parts.
        std::string text = e.what();
        // Drops the label and the two characters of ": " after it. "a.json: /clips: expected an
        // array" becomes "/clips: expected an array".
        text.erase(0, std::min(text.size(), file.label.size() + 2));
        // Pointers are built from fixed keys and indexes and hold no ": ", so the first one ends
        // the pointer; later ones belong to the message.
        const auto colon = text.find(": ");
        errors.add({file.label, text.substr(0, colon), colon == std::string::npos ? "" : text.substr(colon + 2)});
    }
}

// Every animation file of the data folder is checked with the scenes, used or not.
[[maybe_unused]] static const bool registered = DataKinds::add({"animation", "anim/**.json", &checkAnimationFile});

}  // namespace engine
