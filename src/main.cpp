/*
 * Turns the command line into options, builds the app from them, starts it with a list of modules
 * and returns the main loop's exit code. Parsing can end the run alone, with text for stdout or
 * stderr and an exit code. The level choice stands last in the list, after the scene, ads and
 * other platform modules.
 */
#include <cstdio>

#include "level/LevelChoice.h"
#include "platform/ads_sdk/AdsModule.h"
#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderModule.h"
#include "platform/scene_io/SceneIo.h"
#include "platform/ui/UiModule.h"

int main(int argc, char** argv) {
    using namespace engine::app;
    const CommandLine commandLine = parseCommandLine(argc, argv);
    if (!commandLine.output.empty()) std::fputs(commandLine.output.c_str(), stdout);
    if (!commandLine.error.empty())
        std::fprintf(stderr, "error: %s\nRun with --help for more information.\n", commandLine.error.c_str());
    // No options means there is nothing to start; the parser's own exit code is then the result.
    if (!commandLine.options) return commandLine.exitCode;

    App app(*commandLine.options);
    // Each module attaches to the runtime (and the window) before the start scene loads.
    const Module modules[] = {
        [](App& a) { engine::installScenes(a.runtime(), a.gameData()); },
        [](App& a) { engine::PhysicsWorld::of(a.runtime()); },
        engine::render::module(commandLine.options->screenshot),
        engine::input::module(),
        engine::ui::module(),
        engine::audio::module(commandLine.options->recordAudio),
        engine::ads::module(),
        // --level N: the gameplay scene starts there, or nothing starts when it has no such level.
        [](App& a) {
            // Without --level the check stops at once and `error` stays empty; `refuse` is called
            // only when a given level cannot be chosen.
            std::string error;
            if (const auto level = a.options().level; level && !chooseLevel(a.gameData(), *level, error)) a.refuse(error);
        },
    };
    if (const int code = app.start(modules); code != exitSuccess) return code;
    return app.run();
}
