// libFuzzer entry point: arbitrary bytes as a file of every registered data kind (meshes, clips,
// the input map, and whatever a module adds). Each check must end in errors or a clean pass,
// never in a crash, a leak, a hang or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Log.h"
#include "platform/scene_io/DataKinds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::setEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const engine::DataFolder folder(STEADY_FUZZ_DATA);
    for (const engine::DataKind& kind : engine::DataKinds::all()) {
        if (size > kind.maxBytes) continue;
        engine::LoadErrors errors;
        const auto value = engine::parseJson(text, "fuzz.json", errors);
        if (value) kind.check(*value, engine::DataFile{folder, "fuzz.json", "fuzz.json"}, errors);
    }
    return 0;
}
