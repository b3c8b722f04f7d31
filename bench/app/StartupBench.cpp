// Whole-process figures of the game: the time from process start to the end of the first frame
// of the main menu, windowed and headless, each as a ratio to an empty SDL + GL window's start
// measured in turn with it; and the resident memory after 1,000 windowed frames. The game runs
// under SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Finished {
    double seconds = 0;
    long peakKilobytes = 0;
};

// Runs `args` to its end with its output thrown away; throws when it fails.
Finished run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Finished f{std::chrono::duration<double>(Clock::now() - start).count(), usage.ru_maxrss};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
    return f;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A data directory of its own, kept across the runs of one benchmark (so the font cache is
// warm after the first run, as on a player's second start).
struct DataDir {
    fs::path path = fs::temp_directory_path() / ("steady-aim-bench-" + std::to_string(::getpid()));
    DataDir() { fs::create_directories(path); }
    ~DataDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::vector<std::string> game(const DataDir& dir, bool headless, int frames, const char* scene) {
    std::vector<std::string> args{STEADY_GAME, "--scene", scene, "--frames", std::to_string(frames),
                                  "--data-dir", dir.path.string(), "--seed", "1"};
    if (headless) args.push_back("--headless");
    return args;
}

void startUp(benchmark::State& state, bool headless) {
    const DataDir dir;
    const auto args = game(dir, headless, 1, "Main");
    run(args);  // the first start fills the font cache
    run({STEADY_EMPTY_WINDOW});
    std::vector<double> gameSeconds, windowSeconds, ratios;
    for (auto _ : state) {
        const double window = run({STEADY_EMPTY_WINDOW}).seconds;
        const double seconds = run(args).seconds;
        state.SetIterationTime(seconds);
        gameSeconds.push_back(seconds);
        windowSeconds.push_back(window);
        ratios.push_back(seconds / window);
    }
    state.counters["median_ms"] = median(gameSeconds) * 1e3;
    state.counters["empty_window_ms"] = median(windowSeconds) * 1e3;
    state.counters["ratio"] = median(ratios);
}

void BM_StartToFirstMenuFrame_Windowed(benchmark::State& state) { startUp(state, false); }
void BM_StartToFirstMenuFrame_Headless(benchmark::State& state) { startUp(state, true); }

// Peak resident memory of the whole process: were frames piling up in the driver, a longer run
// would end higher, so 1,000 frames are set beside 100.
void BM_WindowedResidentMemory(benchmark::State& state) {
    const DataDir dir;
    run(game(dir, false, 1, "Main"));
    std::vector<double> short_, long_;
    for (auto _ : state) {
        short_.push_back(static_cast<double>(run(game(dir, false, 100, "Gameplay")).peakKilobytes));
        const Finished f = run(game(dir, false, 1000, "Gameplay"));
        state.SetIterationTime(f.seconds);
        long_.push_back(static_cast<double>(f.peakKilobytes));
    }
    state.counters["peak_MiB_100_frames"] = median(short_) / 1024;
    state.counters["peak_MiB_1000_frames"] = median(long_) / 1024;
}

}  // namespace

BENCHMARK(BM_StartToFirstMenuFrame_Windowed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_StartToFirstMenuFrame_Headless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_WindowedResidentMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
