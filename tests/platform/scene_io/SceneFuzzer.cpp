// libFuzzer entry point: arbitrary bytes as a scene file, and again as one object of a scene
// (the shape of a prefab file). Whatever they hold, loading must end in errors or a scene that
// runs, never in a crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/scene_io/SceneIo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::setEnabled(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& scene : {text, "{\"objects\": [" + text + "]}"}) {
        engine::Runtime runtime;
        engine::installPrefabs(runtime, SCENE_FUZZ_DATA);
        if (engine::loadSceneText(runtime, scene, "fuzz.json")) runtime.advance(2, 1.0f / 60);
    }
    return 0;
}
