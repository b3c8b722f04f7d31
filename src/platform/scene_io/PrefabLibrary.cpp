/*
 * Turns prefab paths into parsed JSON and, for spawning, into template objects. data() checks a
 * path, parses its file and keeps the result for both uses: expansion inside a scene and
 * buildTemplate(). Both also share the expanding_ stack, so a cycle is found wherever it starts.
 * Each successful enter() needs exactly one leave(), in reverse order, which the callers leave to
 * scope objects.
 */
#include "platform/scene_io/PrefabLibrary.h"

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "platform/scene_io/AssetLoaders.h"
#include "platform/scene_io/BuildContext.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/ObjectBuilder.h"

namespace engine {
namespace {

bool pathCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '/';
}

// Leaves the expansion of a prefab however its build ends.
class Expansion {
public:
    explicit Expansion(PrefabLibrary& library) : library_(library) {}
    ~Expansion() { library_.leave(); }
    Expansion(const Expansion&) = delete;
    Expansion& operator=(const Expansion&) = delete;

private:
    PrefabLibrary& library_;
};

}  // namespace

PrefabLibrary::PrefabLibrary(Runtime& runtime, std::filesystem::path dataDir)
    : runtime_(runtime),
      folder_(std::move(dataDir)),
      templates_(std::make_unique<Scene>(runtime, "(prefab templates)", -1)) {
    if (auto* loaders = runtime_.services().find<AssetLoaders>())
        loaders->add<Prefab>("prefab", [this](const std::string& path, LoadContext& ctx) {
            return buildTemplate(path, ctx);
        });
}

PrefabLibrary::~PrefabLibrary() {
    // The registered loader captured `this`, so leaving it behind would let it call into a
    // destroyed library.
    if (auto* loaders = runtime_.services().find<AssetLoaders>()) loaders->remove(typeid(Prefab));
}

std::string PrefabLibrary::pathProblem(std::string_view path) {
    if (path.empty()) return "it is empty";
    if (path.front() == '/') return "absolute paths are not allowed";
    // '.' is not an allowed character anyway; this test only gives a clearer message.
    if (path.find("..") != std::string_view::npos) return "\"..\" is not allowed";
    for (char c : path)
        if (!pathCharacter(c)) return "only letters, digits, '_', '-' and '/' are allowed";
    if (path.back() == '/' || path.find("//") != std::string_view::npos) return "it has an empty part";
    return {};
}

std::filesystem::path PrefabLibrary::fileOf(std::string_view path) const {
    return folder_.prefabs() / (std::string(path) + ".json");
}

std::string PrefabLibrary::labelOf(std::string_view path) const { return folder_.label(fileOf(path)); }

const Value* PrefabLibrary::data(const std::string& path, LoadContext& ctx) {
    // A hit skips the checks below, because only a path that passed them is stored. Failures are
    // not stored, so a broken prefab is read and reported again at its next use.
    if (auto it = parsed_.find(path); it != parsed_.end()) return &it->second;
    if (const std::string problem = pathProblem(path); !problem.empty()) {
        ctx.error("bad prefab path \"" + path + "\": " + problem);
        return nullptr;
    }
    const auto file = fileOf(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        ctx.error("no prefab \"" + path + "\" (" + labelOf(path) + " does not exist)");
        return nullptr;
    }
    // A link inside the folder may still point out of it.
    std::error_code folderError;
    const auto real = std::filesystem::canonical(file, ec);
    const auto root = std::filesystem::canonical(folder_.prefabs(), folderError);
    // With the folder at /data/prefabs, a file that resolves to /data/other/x.json gives
    // "../other/x.json" and is refused. The emptiness test has to precede begin(), which is
    // dereferenced.
    const auto inside = real.lexically_relative(root);
    if (ec || folderError || inside.empty() || inside.begin()->string() == "..") {
        ctx.error("prefab \"" + path + "\" lies outside " + folder_.label(folder_.prefabs()));
        return nullptr;
    }
    LoadErrors errors;
    auto value = readJsonFile(file, labelOf(path), errors);
    if (!value) {
        BuildContext::forward(ctx, errors);
        return nullptr;
    }
    // Pointers to values of an unordered_map survive later insertions. That matters because nested
    // prefabs are added while the Value of the outer one is still being walked.
    return &parsed_.emplace(path, std::move(*value)).first->second;
}

bool PrefabLibrary::enter(const std::string& path, LoadContext& ctx) {
    for (size_t i = 0; i < expanding_.size(); ++i) {
        if (expanding_[i] != path) continue;
        std::string chain;
        // The chain starts at the first match: with a, b, c being expanded, entering b reports "b
        // -> c -> b" and leaves out a.
        for (size_t j = i; j < expanding_.size(); ++j) chain += expanding_[j] + " -> ";
        return ctx.error("prefab cycle: " + chain + path);
    }
    expanding_.push_back(path);
    return true;
}

void PrefabLibrary::leave() { expanding_.pop_back(); }

std::shared_ptr<const Prefab> PrefabLibrary::buildTemplate(const std::string& path, LoadContext& ctx) {
    const Value* value = data(path, ctx);
    if (!value || !enter(path, ctx)) return nullptr;
    Expansion expansion(*this);
    // A separate list and context, labelled with the prefab's file, so that its faults are named
    // there and not at the place that asked for it.
    LoadErrors errors;
    BuildContext build(runtime_, errors, labelOf(path));
    GameObject* root = ObjectBuilder(build, *templates_, this).build(*value, nullptr);
    // Comes before failed() is asked, so anything it reports counts too.
    build.finish(true);
    if (root && !build.failed()) return std::make_shared<Prefab>(path, *root);
    // The templates scene is shared, so a failed tree is taken out again.
    if (root) templates_->erase(*root);
    BuildContext::forward(ctx, errors);
    // Added at the caller's current place, so the log shows both the faults and where the prefab
    // was wanted.
    ctx.error("prefab \"" + path + "\" cannot be used: its file has errors");
    return nullptr;
}

std::shared_ptr<const Prefab> PrefabLibrary::load(const std::string& path, LoadErrors& errors) {
    BuildContext ctx(runtime_, errors, folder_.label(folder_.prefabs()));
    // This route comes back to buildTemplate() through the loader registered in the constructor.
    // Without AssetLoaders a new template is built at each call.
    if (auto* loaders = runtime_.services().find<AssetLoaders>()) return loaders->load<Prefab>(path, ctx);
    return buildTemplate(path, ctx);
}

}  // namespace engine
