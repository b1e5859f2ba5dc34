// What recording every step costs beside the step: a 2,000-box pyramid (settling under load, every
// body awake) and the demo's scene, each stepped 120 times from its start at 60 Hz, with and
// without the step ring recording after each step. The ring's share of the step is the
// difference of the two over the step alone, and the recording alone (BM_RecordOnly) over the
// step's time; it is meant to stay under 5 %.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "PyramidScene.h"
#include "StepRing.h"
#include "Worldsnap.h"

namespace {

constexpr int k_steps = 120;

// The scene files the benchmarks read: the pyramid written once to a folder of its own.
std::string SceneFile(int which) {
    if (which == 1) return std::string(SKYRIG_ASSETS_DIR) + "/skyrig.json";
    static std::string pyramid;
    if (pyramid.empty()) {
        char folder[] = "/tmp/skyrig-bench-recording-XXXXXX";
        if (!mkdtemp(folder)) abort();
        pyramid = std::string(folder) + "/pyramid.json";
        if (!WritePyramidScene(pyramid, 2000, "")) abort();
    }
    return pyramid;
}

std::unique_ptr<b2World> ReadWorld(int which) {
    Worldsnap reader(false);
    std::string error;
    std::unique_ptr<b2World> world(reader.readFromFile(SceneFile(which).c_str(), error));
    if (!world) abort();
    // Nothing falls asleep: every step does its whole work, as while a stack comes down.
    world->SetAllowSleeping(false);
    return world;
}

// range(0): 0 the pyramid, 1 the demo's scene; range(1): 1 records after every step.
void BM_Steps(benchmark::State& state) {
    const int which = int(state.range(0));
    const bool recording = state.range(1) != 0;
    StepRing ring;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<b2World> world = ReadWorld(which);
        ring.Clear();
        state.ResumeTiming();
        for (int step = 1; step <= k_steps; ++step) {
            world->Step(1.0f / 60.0f, 8, 3);
            if (recording) ring.Record(*world, step);
        }
        benchmark::DoNotOptimize(world->GetBodyList()->GetPosition());
    }
    state.counters["bodies"] = double(ReadWorld(which)->GetBodyCount());
    state.counters["per_step"] =
        benchmark::Counter(double(k_steps) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (recording)
        state.counters["bytes_per_body_step"] =
            double(sizeof(RecordedBody)) +
            double(sizeof(RecordedStep)) / double(ReadWorld(which)->GetBodyCount());
}

// The recording alone, of the world after 120 steps: what each step adds, measured apart from the
// step's own time, which varies more than the recording costs on a shared machine.
void BM_RecordOnly(benchmark::State& state) {
    std::unique_ptr<b2World> world = ReadWorld(int(state.range(0)));
    for (int step = 1; step <= k_steps; ++step) world->Step(1.0f / 60.0f, 8, 3);
    StepRing ring;
    int64_t step = 0;
    for (auto _ : state) ring.Record(*world, ++step);
    state.counters["bodies"] = double(world->GetBodyCount());
}

}  // namespace

BENCHMARK(BM_RecordOnly)->ArgNames({"scene"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_Steps)
    ->ArgNames({"scene", "recording"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

BENCHMARK_MAIN();
