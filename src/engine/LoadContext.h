#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class GameObject;
class Object;

// What a field codec may ask of the scene loader while it reads a value: report an error at
// the current place in the file, resolve a "#id" reference once every object exists, and fetch
// a shared asset by path. The loader keeps the current JSON pointer; list and struct codecs
// push and pop their segments.
class LoadContext {
public:
    virtual ~LoadContext() = default;

    // Records an error at the current pointer; returns false so codecs can `return ctx.error(...)`.
    virtual bool error(std::string message) = 0;

    virtual void pushPath(std::string_view segment) = 0;
    virtual void popPath() = 0;

    // `bind` runs after the whole scene is built; it returns an error text, or empty on success.
    virtual void deferReference(std::string id, std::function<std::string(GameObject&)> bind) = 0;

    // An asset of the given kind, loaded once per path; nullptr after recording an error.
    virtual std::shared_ptr<const void> asset(std::type_index kind, std::string_view path) = 0;
};

// Pushes a path segment for the scope of a nested read.
class PathScope {
public:
    PathScope(LoadContext& ctx, std::string_view segment) : ctx_(ctx) { ctx_.pushPath(segment); }
    ~PathScope() { ctx_.popPath(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    LoadContext& ctx_;
};

// Maps objects of a cloned hierarchy to their copies, so references inside it follow the clone.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    virtual Object* map(Object* original) const = 0;
};

}  // namespace engine
