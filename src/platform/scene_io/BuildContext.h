#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/LoadContext.h"
#include "platform/scene_io/JsonPointer.h"
#include "platform/scene_io/LoadError.h"

namespace engine {

class Behaviour;
class Runtime;
class TypeInfo;

// The loader's side of LoadContext while one scene (or one prefab asset) is built: where in
// which file it is, the ids seen so far, the references waiting for their targets, and which
// fields each new component was given.
//
// Ids live in scopes: a scene file is one, and every prefab instance opens its own, so the ids
// of a prefab are local to each copy. References deferred in a scope are bound when it closes.
class BuildContext final : public LoadContext {
public:
    static constexpr std::size_t kMaxObjects = 100000;

    // `file` names the file being read in errors: "data/scenes/Main.json".
    BuildContext(Runtime& runtime, LoadErrors& errors, std::string file);
    ~BuildContext() override;

    bool failed() const { return errorCount_ > 0; }
    // Errors reported through this context so far.
    std::size_t errorCount() const { return errorCount_; }

    bool error(std::string message) override;
    void pushPath(std::string_view segment) override;
    void popPath() override;
    void deferReference(std::string id, std::function<std::string(GameObject&)> bind) override;
    std::shared_ptr<const void> asset(std::type_index kind, std::string_view path) override;

    // An error at another place than the current one.
    bool errorAt(std::string file, std::string pointer, std::string message);
    // Errors found elsewhere (a prefab asset's own build) join this build's.
    void addErrors(const LoadErrors& errors);
    // Reports `errors` through `ctx`: straight into the list when it is a BuildContext, else as
    // texts at its current place.
    static void forward(LoadContext& ctx, const LoadErrors& errors);

    // A prefab instance: its own ids, read from its own file.
    void openScope(std::string file);
    void closeScope();
    // Binds what the file's own scope deferred and, when asked, checks required fields.
    void finish(bool checkRequired);
    const std::string& file() const;
    std::string pointer() const;

    // Records the id of an object in the current scope; a second object with it is an error.
    bool addId(const std::string& id, GameObject& object);

    // Counts one more object; false (with an error, once) past kMaxObjects.
    bool countObject();

    // Required fields: a component created here must have been given every field its type
    // marks required. Its place in the data is where a fix would go (a prefab's root
    // component is reported at the instance that can override it).
    void trackComponent(Behaviour& component, const TypeInfo& type, std::string pointer);
    void relocateComponent(Behaviour& component, std::string pointer);
    void fieldGiven(Behaviour& component, std::string_view field);

private:
    void resolve();
    void checkRequiredFields();

    struct Deferred {
        std::string id;
        std::function<std::string(GameObject&)> bind;
        std::string pointer;
    };
    struct Scope {
        std::string file;
        JsonPointer path;
        std::unordered_map<std::string, std::pair<GameObject*, std::string>> ids;
        std::vector<Deferred> deferred;
    };
    struct Tracked {
        Behaviour* component;
        const TypeInfo* type;
        std::string file;
        std::string pointer;
        std::vector<std::string> given;
    };

    Scope& scope() { return scopes_.back(); }
    const Scope& scope() const { return scopes_.back(); }

    Runtime& runtime_;
    LoadErrors& errors_;
    std::size_t errorCount_ = 0;
    std::size_t objects_ = 0;
    std::vector<Scope> scopes_;
    std::vector<Tracked> tracked_;
    std::unordered_map<const Behaviour*, std::size_t> trackedIndex_;
};

}  // namespace engine
