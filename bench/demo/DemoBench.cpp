// Cost of one frame of the Skyrig demo at 60 Hz on the committed scene: the demo's step without
// any drawing (controller, impulses, world step, smoke emission and update, arrival), and the
// full frame through the shell with drawing under the current GL (Mesa's software renderer in
// Xvfb). "realtime" is frames per second divided by 60: how many times faster than real time.
//
// Needs an X display; without one the program restarts itself inside a private Xvfb.

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Flight.h"
#include "InXvfb.h"
#include "Shell.h"
#include "SkyrigPlatform.h"
#include "TestCatalog.h"

using namespace skyrig;

namespace {

void StartShellOnce() {
    static bool started = false;
    if (started) return;
    if (chdir(SKYRIG_ASSETS_DIR) != 0) abort();
    int argc = 1;
    char name[] = "bench_demo";
    char* argv[] = {name, nullptr};
    Shell().modifiersSource = [] { return 0; };
    Shell().table = g_testEntries;
    ShellStart(&argc, argv);
    started = true;
}

void SetRealTimeCounter(benchmark::State& state) {
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                                    benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations());
}

void BM_DemoStepWithoutDrawing(benchmark::State& state) {
    StartShellOnce();
    SkyrigPlatform::SetMode(static_cast<TargetMode>(state.range(0)));
    SkyrigPlatform demo;
    Settings settings;
    const float dt = 1.0f / settings.hz;
    for (auto _ : state) {
        demo.MoveDynamicTarget();
        demo.RunController();
        demo.StepWorld(&settings);
        demo.EmitSmoke();
        for (Particle& particle : demo.SmokeRing().Particles()) AdvanceParticle(particle, dt);
        demo.CheckArrival();
    }
    benchmark::DoNotOptimize(demo.Snapshot().position);
    SetRealTimeCounter(state);
    SkyrigPlatform::SetMode(TargetMode::None);
}
BENCHMARK(BM_DemoStepWithoutDrawing)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_DemoFrameWithDrawing(benchmark::State& state) {
    StartShellOnce();
    SkyrigPlatform::SetMode(static_cast<TargetMode>(state.range(0)));
    Restart(0);
    for (auto _ : state) {
        glutMainLoopEvent();
        SimulationLoop();
    }
    glFinish();
    SetRealTimeCounter(state);
    SkyrigPlatform::SetMode(TargetMode::None);
}
BENCHMARK(BM_DemoFrameWithDrawing)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    RunInXvfbUnlessThereIsADisplay(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
