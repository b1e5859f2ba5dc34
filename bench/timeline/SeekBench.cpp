// Showing a recorded step against a live frame: a sample scene (tower.json, with its pictures)
// and a 2,000-box pyramid are run for 600 frames through the real shell, recording every step;
// then, paused, a frame that shows a step picked at random from the recording (the seek and its
// drawing) is timed beside a live frame that steps the world and draws it. The timeline's target
// is that showing any recorded step takes at most one frame: seek_frame / live_frame <= 1.
//
// Needs an X display; without one the program restarts itself inside a private Xvfb.

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchShell.h"
#include "InXvfb.h"
#include "PyramidScene.h"
#include "Shell.h"
#include "Test.h"
#include "TestCatalog.h"

using namespace skyrig;

namespace {

constexpr int kRecordedFrames = 600;
constexpr int kTimedFrames = 60;
constexpr int kRepetitions = 5;
constexpr int kPyramidBoxes = 2000;

// Row 0 of the shell's table is the demo; the scenes follow it.
std::vector<std::string> g_sceneFiles;
std::filesystem::path g_folder;

void StartShell() {
    g_folder =
        std::filesystem::temp_directory_path() / ("skyrig-bench-seek-" + std::to_string(getpid()));
    std::filesystem::create_directories(g_folder);
    g_sceneFiles.push_back(std::string(SKYRIG_ASSETS_DIR) + "/scenes/tower.json");
    g_sceneFiles.push_back((g_folder / "pyramid.json").string());
    if (!WritePyramidScene(g_sceneFiles.back(), kPyramidBoxes, "")) abort();
    StartBenchShell(g_sceneFiles, "bench_seek");
}

void Frame() {
    glutMainLoopEvent();
    SimulationLoop();
}

// Starts row `row` afresh and runs it for the recorded frames; the view holds a pyramid whole.
void RecordRow(int row, bool pyramid) {
    ShellState& s = Shell();
    ShellLeavePast();
    s.testIndex = s.testSelection = row;
    s.settings = Settings();
    Restart(0);
    s.test->ChooseStartSettings(&s.settings);
    if (pyramid) {
        const float base = static_cast<float>(PyramidBase(kPyramidBoxes));
        s.view.centre.Set(0.0f, 0.5f * base);
        s.view.zoom = (1.125f * base + 4.0f) / 50.0f;
    } else {
        s.view = View();
    }
    Resize(s.width, s.height);
    for (int i = 0; i < kRecordedFrames; ++i) Frame();
}

double MsPerFrame(const std::chrono::steady_clock::time_point& start, benchmark::State& state) {
    glFinish();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return ms / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// The live world stepped and drawn, frame after frame.
void BM_LiveFrame(benchmark::State& state) {
    RecordRow(static_cast<int>(state.range(0)), state.range(0) == 2);
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) Frame();
    state.counters["frame_ms"] = MsPerFrame(start, state);
}

// A recorded step picked at random shown in place of the live world, frame after frame.
void BM_SeekFrame(benchmark::State& state) {
    RecordRow(static_cast<int>(state.range(0)), state.range(0) == 2);
    Shell().settings.pause = 1;
    int64_t first = 0, last = -1;
    if (!ShellRecordedSpan(&first, &last) || last <= first) {
        state.SkipWithError("nothing was recorded");
        return;
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<int64_t> pick(first, last);
    int64_t shown = 0;
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!ShellSeekStep(pick(random))) {
            state.SkipWithError("a recorded step could not be shown");
            break;
        }
        Frame();
        shown += ShellShownStep() >= 0 ? 1 : 0;
    }
    state.counters["frame_ms"] = MsPerFrame(start, state);
    state.counters["shown"] = static_cast<double>(shown);
    ShellLeavePast();
}

void Rows(benchmark::internal::Benchmark* b) {
    b->ArgNames({"row"})->Arg(1)->Arg(2);
    b->Iterations(kTimedFrames)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_LiveFrame)->Apply(Rows);
BENCHMARK(BM_SeekFrame)->Apply(Rows);

}  // namespace

int main(int argc, char** argv) {
    RunInXvfbUnlessThereIsADisplay(argc, argv);
    benchmark::Initialize(&argc, argv);
    StartShell();
    benchmark::RunSpecifiedBenchmarks();
    ShellShutdown();
    std::filesystem::remove_all(g_folder);
    benchmark::Shutdown();
    return 0;
}
