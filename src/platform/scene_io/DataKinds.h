#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Value.h"
#include "platform/scene_io/DataFolder.h"
#include "platform/scene_io/JsonReader.h"
#include "platform/scene_io/LoadError.h"

namespace engine {

// One data file handed to a kind's check: the folder it lies in, its path inside the folder
// ("meshes/bottle.json") and the label its errors start with ("data/meshes/bottle.json").
struct DataFile {
    const DataFolder& folder;
    std::string path;
    std::string label;
};

// A kind of data file besides scenes and prefabs: which files it covers and how to check one.
// `pattern` is a path inside the data folder where `*` stands for any characters but `/` and
// `**` for any characters at all: "meshes/**.json", "anim/*.json", "input/bindings.json". No two
// kinds may claim one file (the data check reports it).
// `check` reads the parsed file as the game would and reports every problem to `errors` as
// "label: /json/pointer: problem"; it must not throw, whatever the data.
struct DataKind {
    using Check = std::function<void(const Value& data, const DataFile& file, LoadErrors& errors)>;

    std::string name;
    std::string pattern;
    Check check;
    std::uintmax_t maxBytes = JsonLimits::kMaxFileBytes;
};

// Every kind of data file linked into the program, registered before main from the module that
// reads it, like the asset kinds:
//   [[maybe_unused]] static const bool registered =
//       DataKinds::add({"mesh", "meshes/**.json", &checkMeshFile, 1u << 20});
// Read-only afterwards. The data checker (tools/scene_check), the fuzzer and the mutation test
// go through this list, so a new kind is checked and fuzzed as soon as it registers.
class DataKinds {
public:
    static bool add(DataKind kind);
    static const std::vector<DataKind>& all();
    // The first kind whose pattern matches `path` (inside the data folder), or nullptr.
    static const DataKind* find(std::string_view path);

    static bool matches(std::string_view pattern, std::string_view path);

private:
    static std::vector<DataKind>& kinds();
};

// Reads and checks one file of a kind; true when it has no error.
bool checkDataFile(const DataKind& kind, const DataFolder& folder, const std::string& path, LoadErrors& errors);

}  // namespace engine
