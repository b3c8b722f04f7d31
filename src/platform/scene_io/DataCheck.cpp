/*
 * Builds every scene and prefab of a data folder into throwaway Scene objects and runs the
 * registered checks on the remaining JSON files. Each file fills its own LoadErrors, which Report
 * then merges into the one result. Scenes go first, then prefabs, then the rest, all with the same
 * Runtime and prefab library. The files of the build list are remembered so that the later sweep
 * over the scenes folder doesn't build them again.
 */
#include "platform/scene_io/DataCheck.h"

#include <set>
#include <unordered_set>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "platform/scene_io/BuildContext.h"
#include "platform/scene_io/DataKinds.h"
#include "platform/scene_io/ObjectBuilder.h"
#include "platform/scene_io/SceneIo.h"

namespace engine {
namespace {

// A missing folder gives an empty set, so a data folder without prefabs, for example, is no error
// here.
std::set<std::filesystem::path> jsonFiles(const std::filesystem::path& folder, bool recursive) {
    std::set<std::filesystem::path> files;  // sorted, so reports come in a stable order
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return files;
    auto add = [&](const std::filesystem::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ".json") files.insert(e.path());
    };
    if (recursive)
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) add(e);
    else
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) add(e);
    return files;
}

// Each file's errors are capped on their own, so one hopeless file hides nothing of the others;
// a fault of a prefab shared by several files is listed once.
class Report {
public:
    explicit Report(DataCheckResult& result) : result_(result) {}
    // Dropped errors are counted but can't be compared with earlier ones, as their texts are gone.
    // With three errors kept, one of them seen before, and five dropped, errorCount grows by 7 and
    // the list by three lines: two errors and the closing summary, which isn't counted itself.
    void add(const LoadErrors& errors) {
        result_.errorCount += errors.dropped();
        for (const auto& e : errors.all())
            if (std::string line = e.text(); seen_.insert(line).second) {
                result_.errors.push_back(std::move(line));
                ++result_.errorCount;
            }
        if (errors.dropped() > 0) result_.errors.push_back("... and " + std::to_string(errors.dropped()) + " more errors");
    }

private:
    DataCheckResult& result_;
    std::unordered_set<std::string> seen_;
};

void checkScenes(Runtime& runtime, const DataFolder& folder, DataCheckResult& result, Report& report) {
    JsonSceneSource source(runtime, folder.root());
    report.add(source.errors());
    // Starts with build.json, which lies among the scenes but isn't one.
    std::set<std::filesystem::path> listed{folder.buildList()};
    for (int i = 0; i < source.sceneCount(); ++i) {
        Scene scene(runtime, source.sceneName(i), i);
        LoadErrors errors;
        source.build(i, scene, errors);
        report.add(errors);
        // Inserted even when the build failed, so a broken scene isn't built and counted a second
        // time below. The lookup works because both paths start from folder.scenes().
        listed.insert(folder.sceneFile(source.sceneName(i)));
        ++result.scenes;
    }
    // Scene files outside the build (demo scenes) are data too.
    for (const auto& file : jsonFiles(folder.scenes(), false)) {
        if (listed.count(file)) continue;
        // Index -1 marks a scene that has no place in the build list.
        Scene scene(runtime, file.stem().string(), -1);
        LoadErrors errors;
        buildSceneFile(runtime, file, folder.label(file), scene, errors, file.stem().string());
        report.add(errors);
        ++result.scenes;
    }
}

// Split from checkPrefab so that each early return still reaches the report there.
void checkPrefabAs(const std::string& path, BuildContext& ctx, PrefabLibrary& prefabs, Runtime& runtime) {
    if (const std::string problem = PrefabLibrary::pathProblem(path); !problem.empty()) {
        ctx.error("this file cannot be named as a prefab: " + problem);
        return;
    }
    const Value* data = prefabs.data(path, ctx);
    // A refused enter() returns without leave(); past this line the two must stay paired, so an
    // added early return would have to call leave() too.
    if (!data || !prefabs.enter(path, ctx)) return;
    Scene scene(runtime, path, -1);
    ObjectBuilder(ctx, scene, &prefabs).build(*data, nullptr);
    ctx.finish(false);
    prefabs.leave();
}

void checkPrefab(Runtime& runtime, PrefabLibrary& prefabs, const std::filesystem::path& file, Report& report) {
    const DataFolder& folder = prefabs.folder();
    // Turns the file into the name a scene would use: prefabs/ui/Button.json becomes "ui/Button",
    // with forward slashes on every platform.
    auto path = file.lexically_relative(folder.prefabs()).replace_extension().generic_string();
    LoadErrors errors;
    BuildContext ctx(runtime, errors, folder.label(file));
    checkPrefabAs(path, ctx, prefabs, runtime);
    report.add(errors);
}

void checkOtherFiles(const DataFolder& folder, DataCheckResult& result, Report& report) {
    for (const auto& file : jsonFiles(folder.root(), true)) {
        const std::string path = file.lexically_relative(folder.root()).generic_string();
        // These were built by the earlier passes. The generic form of the path makes the prefix
        // test work on Windows too.
        if (path.starts_with("scenes/") || path.starts_with("prefabs/")) continue;
        const DataKind* kind = DataKinds::find(path);
        if (!kind) {
            // Only listed, not counted as an error or in otherFiles.
            result.unclaimed.push_back(path);
            continue;
        }
        // Which of two claims wins would depend on the link order.
        for (const DataKind& other : DataKinds::all())
            if (&other != kind && DataKinds::matches(other.pattern, path)) {
                LoadErrors clash;
                clash.add({folder.label(file), {}, "claimed by two kinds of data file, " + kind->name + " and " + other.name});
                report.add(clash);
            }
        LoadErrors errors;
        checkDataFile(*kind, folder, path, errors);
        report.add(errors);
        ++result.otherFiles;
    }
}

}  // namespace

DataCheckResult checkDataFolder(const std::filesystem::path& dataDir) {
    DataCheckResult result;
    Runtime runtime;
    // One library serves the whole run, for the scenes as well as the prefabs checked on their
    // own.
    PrefabLibrary& prefabs = installPrefabs(runtime, dataDir);
    Report report(result);
    checkScenes(runtime, prefabs.folder(), result, report);
    for (const auto& file : jsonFiles(prefabs.folder().prefabs(), true)) {
        checkPrefab(runtime, prefabs, file, report);
        ++result.prefabs;
    }
    checkOtherFiles(prefabs.folder(), result, report);
    return result;
}

}  // namespace engine
