#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace {

// The game's peak resident memory after `frames` windowed frames of the main menu, under SDL's
// offscreen driver and Mesa's software renderer, with its usual render threads or with none.
long peakKilobytes(int frames, bool renderThreads, const std::filesystem::path& dataDir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LP_NUM_THREADS=", 15) != 0 && std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0)
            env.emplace_back(*e);
    env.emplace_back("SDL_VIDEODRIVER=offscreen");
    if (!renderThreads) env.emplace_back("LP_NUM_THREADS=0");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> args{STEADY_GAME, "--scene", "Main", "--frames", std::to_string(frames), "--seed", "1",
                                  "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

// With render threads the driver takes each frame and returns at once; were frames let pile up
// behind it, a long run would hold far more than a short one drawn without threads, where each
// frame is finished before the next (the two differ by hundreds of megabytes then).
TEST(WindowedMemory, AThousandThreadedFramesHoldNoMoreThanAHundredUnthreaded) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's own bookkeeping (freed memory held back) grows with any run";
#endif
    testing_support::TempDir dir;
    const long unthreaded = peakKilobytes(100, false, dir.path());
    const long threaded = peakKilobytes(1000, true, dir.path());
    ASSERT_GT(unthreaded, 0) << "the game did not run";
    ASSERT_GT(threaded, 0) << "the game did not run";
    EXPECT_LT(threaded - unthreaded, 48 * 1024) << unthreaded / 1024 << " MiB after 100 frames without render threads, "
                                                << threaded / 1024 << " MiB after 1,000 with them";
}

}  // namespace
