// How the frame grows with the number of bodies drawn: pyramids of 1,000 to 10,000 boxes, each
// without pictures (every box drawn as a solid shape) and with one shared picture on every box,
// played by the scene player through the real shell under the current GL (Mesa's software
// renderer in Xvfb; LP_NUM_THREADS=1 keeps it to one thread, as measured for the figures).
//
// Per frame: "Time" is the whole frame (step, drawing, panel, swap), "step_ms" the physics step
// inside it (the world's own profile), "draw_ms" the rest less an empty scene's frame, measured
// first in the same process (BM_EmptyFrame): the cost of drawing the bodies. The view is set so
// that the whole pyramid is in it.
//
// Needs an X display; without one the program restarts itself inside a private Xvfb.
// `bench_draw --write-pyramid N FILE [PICTURE]` only writes a scene file and ends.

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchShell.h"
#include "InXvfb.h"
#include "PyramidScene.h"
#include "Shell.h"
#include "Test.h"
#include "TestCatalog.h"
#include "Worldsnap.h"

using namespace skyrig;

namespace {

const int kSizes[] = {1000, 2000, 5000, 10000};
constexpr int kWarmUpFrames = 10;
constexpr int kTimedFrames = 60;
// A shared machine disturbs single runs by a third either way: each benchmark runs this many
// times, and the baselines subtracted (empty frame, step) are the medians of their runs.
constexpr int kRepetitions = 5;

// Values of repeated runs, and their median.
struct Samples {
    std::vector<double> values;
    void Add(double v) { values.push_back(v); }
    double Median() const {
        if (values.empty()) return 0.0;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    }
};

// Rows of the shell's table: the empty scene first, then per size the plain and pictured pyramid.
std::vector<std::string> g_sceneFiles;
Samples g_emptyFrameMs;

// Row 0 of the shell's table is the demo, row 1 the empty scene.
constexpr int kEmptyRow = 1;
int RowOf(int sizeIndex, bool picture) {
    return kEmptyRow + 1 + 2 * sizeIndex + (picture ? 1 : 0);
}

void WriteScenes() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("skyrig-bench-draw-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::string(SKYRIG_ASSETS_DIR) + "/crate.bmp", folder / "crate.bmp",
                               std::filesystem::copy_options::overwrite_existing);
    g_sceneFiles.push_back((folder / "empty.json").string());
    if (!WritePyramidScene(g_sceneFiles.back(), 0, "")) abort();
    for (int boxes : kSizes) {
        for (bool picture : {false, true}) {
            const std::string name =
                "pyramid-" + std::to_string(boxes) + (picture ? "-picture" : "") + ".json";
            g_sceneFiles.push_back((folder / name).string());
            if (!WritePyramidScene(g_sceneFiles.back(), boxes, picture ? "crate.bmp" : "")) abort();
        }
    }
}

void RemoveScenes() {
    if (g_sceneFiles.empty()) return;
    std::filesystem::remove_all(std::filesystem::path(g_sceneFiles.front()).parent_path());
}

void StartShell() {
    WriteScenes();
    StartBenchShell(g_sceneFiles, "bench_draw");
}

// Starts a table row afresh, as choosing it in the list does, with a view that holds all of a
// pyramid of `boxes` boxes.
void ChooseRow(int row, int boxes) {
    ShellState& s = Shell();
    s.testIndex = s.testSelection = row;
    s.settings = Settings();
    Restart(0);
    s.test->ChooseStartSettings(&s.settings);
    const float base = static_cast<float>(PyramidBase(boxes));
    const float aspect = static_cast<float>(s.tw) / static_cast<float>(s.th);
    const float tall = std::max(base + 4.0f, (1.125f * base + 4.0f) / aspect);
    s.view.centre.Set(0.0f, 0.5f * base);
    s.view.zoom = std::max(tall / 50.0f, 0.02f);
    Resize(s.width, s.height);
}

void Frame() {
    glutMainLoopEvent();
    SimulationLoop();
}

struct FrameTimes {
    double frameMs;     // wall clock
    double stepMs;      // wall clock, the world's profile
    double frameCpuMs;  // CPU time of the whole process (the renderer's threads included)
};

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

// CPU time of the step alone per pyramid size, measured on a fresh world by BM_PyramidStep.
Samples g_stepCpuMs[4];
Samples g_emptyFrameCpuMs;

// Runs the timed frames; returns the mean frame and the mean physics step inside it.
FrameTimes TimedFrames(benchmark::State& state) {
    for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    glFinish();
    double stepMs = 0.0;
    const double startCpu = ProcessCpuMs();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Frame();
        stepMs += Shell().test->World()->GetProfile().step;
    }
    glFinish();
    const double totalMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double frames =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    return {totalMs / frames, stepMs / frames, (ProcessCpuMs() - startCpu) / frames};
}

void BM_EmptyFrame(benchmark::State& state) {
    ChooseRow(kEmptyRow, 0);
    const FrameTimes times = TimedFrames(state);
    g_emptyFrameMs.Add(times.frameMs);
    g_emptyFrameCpuMs.Add(times.frameCpuMs);
    state.counters["frame_cpu_ms"] = times.frameCpuMs;
}
BENCHMARK(BM_EmptyFrame)
    ->Iterations(kTimedFrames)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same frames' physics alone: the scene read afresh and stepped as the frame steps it, with
// the same warm-up, timed in CPU time of this thread.
void BM_PyramidStep(benchmark::State& state) {
    const int sizeIndex = static_cast<int>(state.range(0));
    Worldsnap snap;
    std::string error;
    std::unique_ptr<b2World> world(
        snap.readFromFile(g_sceneFiles[RowOf(sizeIndex, false) - 1].c_str(), error));
    if (!world) {
        state.SkipWithError(error.c_str());
        return;
    }
    const Settings settings;
    const float dt = 1.0f / settings.hz;
    auto step = [&] { world->Step(dt, settings.velocityIterations, settings.positionIterations); };
    for (int i = 0; i < kWarmUpFrames; ++i) step();
    timespec t0{}, t1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
    for (auto _ : state) step();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
    const double ms = 1e3 * static_cast<double>(t1.tv_sec - t0.tv_sec) +
                      1e-6 * static_cast<double>(t1.tv_nsec - t0.tv_nsec);
    const double stepCpuMs =
        ms / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    g_stepCpuMs[sizeIndex].Add(stepCpuMs);
    state.counters["boxes"] = kSizes[sizeIndex];
    state.counters["step_cpu_ms"] = stepCpuMs;
}
BENCHMARK(BM_PyramidStep)
    ->DenseRange(0, 3)
    ->Iterations(kTimedFrames)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_PyramidFrame(benchmark::State& state) {
    const int sizeIndex = static_cast<int>(state.range(0));
    const bool picture = state.range(1) != 0;
    ChooseRow(RowOf(sizeIndex, picture), kSizes[sizeIndex]);
    const FrameTimes times = TimedFrames(state);
    state.counters["boxes"] = kSizes[sizeIndex];
    state.counters["step_ms"] = times.stepMs;
    const double drawMs = times.frameMs - times.stepMs - g_emptyFrameMs.Median();
    state.counters["draw_ms"] = drawMs;
    state.counters["draw/step"] = times.stepMs > 0.0 ? drawMs / times.stepMs : 0.0;
    // The same split in CPU time, which other programs sharing the machine disturb less.
    const double stepCpuMs = g_stepCpuMs[sizeIndex].Median();
    const double drawCpuMs = times.frameCpuMs - stepCpuMs - g_emptyFrameCpuMs.Median();
    state.counters["frame_cpu_ms"] = times.frameCpuMs;
    state.counters["draw_cpu_ms"] = drawCpuMs;
    state.counters["draw/step_cpu"] = stepCpuMs > 0.0 ? drawCpuMs / stepCpuMs : 0.0;
    state.SetLabel(picture ? "picture on every box" : "solid shapes");
}
BENCHMARK(BM_PyramidFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Iterations(kTimedFrames)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--write-pyramid") {
        const std::string picture = argc >= 5 ? argv[4] : "";
        return WritePyramidScene(argv[3], std::atoi(argv[2]), picture) ? 0 : 1;
    }
    RunInXvfbUnlessThereIsADisplay(argc, argv);
    benchmark::Initialize(&argc, argv);
    StartShell();
    benchmark::RunSpecifiedBenchmarks();
    ShellShutdown();
    RemoveScenes();
    benchmark::Shutdown();
    return 0;
}
