// Whole-process figures of the game: the time from process start to its first frame (the start
// scene's, and the main menu's when started there), windowed and headless, each as a ratio to an
// empty SDL + GL window's start measured in turn with it; and the resident memory after 1,000
// windowed frames. "First frame" is when the process says so on stderr ("First frame ...", once
// the driver has drawn it); the time to the process's end, teardown included, is given beside
// it. The game runs under SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Finished {
    double firstFrameSeconds = 0;  // until the "First frame" line
    double seconds = 0;            // until the process ended
    long peakKilobytes = 0;
};

// Runs `args` to its end, its output thrown away but for the moment stderr says "First frame";
// throws when it fails or never says so.
Finished run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    std::optional<Clock::time_point> firstFrame;
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (firstFrame) continue;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.find("First frame ") != std::string::npos) firstFrame = Clock::now();
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
    if (!firstFrame) throw std::runtime_error(args[0] + " never said its first frame was shown");
    return {std::chrono::duration<double>(*firstFrame - start).count(), std::chrono::duration<double>(end - start).count(),
            usage.ru_maxrss};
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

// `scene` null: the scene the build starts with.
std::vector<std::string> game(const DataDir& dir, bool headless, int frames, const char* scene) {
    std::vector<std::string> args{STEADY_GAME, "--frames", std::to_string(frames), "--data-dir", dir.path.string(),
                                  "--seed", "1"};
    if (scene) args.insert(args.end(), {"--scene", scene});
    if (headless) args.push_back("--headless");
    return args;
}

void startUp(benchmark::State& state, bool headless, const char* scene) {
    const DataDir dir;
    const auto args = game(dir, headless, 1, scene);
    run(args);  // the first start fills the font cache
    run({STEADY_EMPTY_WINDOW});
    std::vector<double> first, whole, windowFirst, windowWhole, ratios, wholeRatios;
    for (auto _ : state) {
        const Finished window = run({STEADY_EMPTY_WINDOW});
        const Finished f = run(args);
        state.SetIterationTime(f.firstFrameSeconds);
        first.push_back(f.firstFrameSeconds);
        whole.push_back(f.seconds);
        windowFirst.push_back(window.firstFrameSeconds);
        windowWhole.push_back(window.seconds);
        ratios.push_back(f.firstFrameSeconds / window.firstFrameSeconds);
        wholeRatios.push_back(f.seconds / window.seconds);
    }
    state.counters["first_frame_ms"] = median(first) * 1e3;
    state.counters["empty_window_ms"] = median(windowFirst) * 1e3;
    state.counters["ratio"] = median(ratios);
    state.counters["process_ms"] = median(whole) * 1e3;
    state.counters["empty_process_ms"] = median(windowWhole) * 1e3;
    state.counters["process_ratio"] = median(wholeRatios);
}

void BM_StartToFirstMenuFrame_Windowed(benchmark::State& state) { startUp(state, false, "Main"); }
void BM_StartToFirstMenuFrame_Headless(benchmark::State& state) { startUp(state, true, "Main"); }
void BM_StartToFirstFrame_Windowed(benchmark::State& state) { startUp(state, false, nullptr); }
void BM_StartToFirstFrame_Headless(benchmark::State& state) { startUp(state, true, nullptr); }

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
BENCHMARK(BM_StartToFirstFrame_Windowed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_StartToFirstFrame_Headless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_WindowedResidentMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
