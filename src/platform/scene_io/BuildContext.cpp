/*
 * Keeps the running state of one scene or prefab build and turns every problem into an entry of
 * the shared error list. The loader pushes and pops path segments as it descends, so an error or a
 * deferred reference can take its place from the innermost scope. References are only queued while
 * objects are built and are bound once their scope closes, when all its ids are known. The
 * constructor opens the first scope and closeScope never removes it, so scope() always has one to
 * return. finish() comes last.
 */
#include "platform/scene_io/BuildContext.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/TypeInfo.h"
#include "platform/scene_io/AssetLoaders.h"

namespace engine {

BuildContext::BuildContext(Runtime& runtime, LoadErrors& errors, std::string file)
    : runtime_(runtime), errors_(errors) {
    openScope(std::move(file));
}

BuildContext::~BuildContext() = default;

bool BuildContext::error(std::string message) { return errorAt(file(), pointer(), std::move(message)); }

// Counts the error even if the list drops it, so failed() stays right. The constant false lets
// callers write `return error(...)`.
bool BuildContext::errorAt(std::string file, std::string pointer, std::string message) {
    ++errorCount_;
    errors_.add({std::move(file), std::move(pointer), std::move(message)});
    return false;
}

void BuildContext::addErrors(const LoadErrors& errors) {
    errorCount_ += errors.size() + errors.dropped();
    errors_.add(errors);
}

// For another kind of context, the file and pointer survive only inside each text.
void BuildContext::forward(LoadContext& ctx, const LoadErrors& errors) {
    if (auto* build = dynamic_cast<BuildContext*>(&ctx)) {
        build->addErrors(errors);
        return;
    }
    for (const auto& text : errors.texts()) ctx.error(text);
}

void BuildContext::pushPath(std::string_view segment) { scope().path.push(segment); }

void BuildContext::popPath() { scope().path.pop(); }

// Stores the pointer now, because the path will have moved on by the time the reference is bound.
void BuildContext::deferReference(std::string id, std::function<std::string(GameObject&)> bind) {
    scope().deferred.push_back({std::move(id), std::move(bind), pointer()});
}

std::shared_ptr<const void> BuildContext::asset(std::type_index kind, std::string_view path) {
    auto* loaders = runtime_.services().find<AssetLoaders>();
    if (!loaders) {
        error("cannot load \"" + std::string(path) + "\": no asset loaders are installed");
        return nullptr;
    }
    return loaders->load(kind, path, *this);
}

void BuildContext::openScope(std::string file) { scopes_.push_back({std::move(file), {}, {}, {}}); }

void BuildContext::resolve() {
    // Moving the list out keeps the loop valid if a bind defers something, and makes a second
    // resolve() of the same scope bind nothing twice.
    std::vector<Deferred> deferred = std::move(scope().deferred);
    scope().deferred.clear();
    for (auto& d : deferred) {
        auto it = scope().ids.find(d.id);
        if (it == scope().ids.end()) {
            errorAt(file(), d.pointer, "no object with id \"" + d.id + "\"");
            continue;
        }
        const std::string problem = d.bind(*it->second.first);
        if (!problem.empty()) errorAt(file(), d.pointer, problem);
    }
}

void BuildContext::closeScope() {
    resolve();
    if (scopes_.size() > 1) scopes_.pop_back();
}

void BuildContext::finish(bool checkRequired) {
    while (scopes_.size() > 1) closeScope();
    resolve();
    if (checkRequired) checkRequiredFields();
}

const std::string& BuildContext::file() const { return scope().file; }

std::string BuildContext::pointer() const { return scope().path.text(); }

bool BuildContext::addId(const std::string& id, GameObject& object) {
    // try_emplace leaves an existing entry alone, so the first object keeps the id and its pointer
    // goes into the message.
    auto [it, added] = scope().ids.try_emplace(id, &object, pointer());
    if (added) return true;
    return error("duplicate id \"" + id + "\" (first at " + it->second.second + ")");
}

bool BuildContext::countObject() {
    if (++objects_ <= kMaxObjects) return true;
    // Only object 100001 reports; from 100002 on the answer is just false, so the list isn't
    // flooded.
    if (objects_ == kMaxObjects + 1) error("more than " + std::to_string(kMaxObjects) + " objects; the rest are not built");
    return false;
}

void BuildContext::trackComponent(Behaviour& component, const TypeInfo& type, std::string pointer) {
    // An index, not a pointer, since tracked_ moves its entries as it grows.
    trackedIndex_[&component] = tracked_.size();
    tracked_.push_back({&component, &type, file(), std::move(pointer), {}});
}

// Takes the file of the scope that is current at the call, so it must run while the scope to be
// blamed is innermost. Untracked components are ignored.
void BuildContext::relocateComponent(Behaviour& component, std::string pointer) {
    auto it = trackedIndex_.find(&component);
    if (it == trackedIndex_.end()) return;
    tracked_[it->second].file = file();
    tracked_[it->second].pointer = std::move(pointer);
}

void BuildContext::fieldGiven(Behaviour& component, std::string_view field) {
    auto it = trackedIndex_.find(&component);
    if (it != trackedIndex_.end()) tracked_[it->second].given.emplace_back(field);
}

void BuildContext::checkRequiredFields() {
    for (const auto& t : tracked_)
        for (const FieldInfo* f : t.type->fields()) {
            if (!f->required) continue;
            if (std::find(t.given.begin(), t.given.end(), f->name) == t.given.end())
                errorAt(t.file, t.pointer, "missing required field \"" + f->name + "\"");
        }
}

}  // namespace engine
