// Replay speed: a recorded run of 600 frames (10 s at 60 Hz, with a drag and bombs) replayed from
// its start and log without drawing, as "Run from here" and `worldsnap replay` do, on each sample
// scene and the demo. "realtime" is world steps replayed per second divided by 60: how many times
// faster than the run took in real time (the target is at least 10). No display needed.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "RunReplay.h"
#include "ScenePlayer.h"
#include "SkyrigPlatform.h"

namespace {

constexpr int64_t k_frames = 600;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Test* MakePlayer(const char* file) {
    return new ScenePlayer(file);
}

Test* MakeDemo(const char*) {
    SkyrigPlatform::SetFolder(SKYRIG_ASSETS_DIR);
    return new SkyrigPlatform;
}

// A run of `make(path)`: a drag of the first dynamic body and three bombs.
RunStart RecordRun(ReplayTestFactory make, const std::string& path) {
    std::unique_ptr<Test> test;
    {
        ScenePlayer::WorldOnlyScope worldOnly;
        test.reset(make(path.c_str()));
    }
    auto* player = static_cast<ScenePlayer*>(test.get());
    Settings settings;
    player->TakeWorldSwitches(&settings);
    b2Body* dragged = nullptr;
    for (b2Body* b : BodiesInFileOrder(player->World()))
        if (!dragged && b->GetType() == b2_dynamicBody) dragged = b;
    b2Vec2 grip(0.0f, 0.0f);
    for (int64_t frame = 0; frame < k_frames; ++frame) {
        if (frame == 30 && dragged) player->MouseDown(grip = dragged->GetWorldCenter());
        if (frame > 30 && frame < 90 && dragged)
            player->MouseMove(grip + b2Vec2(0.05f * float(frame - 30), 0.02f * float(frame - 30)));
        if (frame == 90 && dragged) player->MouseUp(grip);
        if (frame % 200 == 100) player->LaunchBomb(b2Vec2(0.0f, 30.0f), b2Vec2(3.0f, -15.0f));
        player->ApplyQueued();
        player->StepWithoutDrawing(&settings);
    }
    RunStart start;
    start.scenePath = path;
    start.sceneText = ReadAll(path);
    start.settings = player->Commands().start;
    start.commands = player->Commands().Entries();
    return start;
}

void BM_Replay(benchmark::State& state, ReplayTestFactory make, const std::string& path) {
    SkyrigPlatform::SetMode(TargetMode::CycleStatic);
    const RunStart start = RecordRun(make, path);
    int64_t steps = 0;
    for (auto _ : state) {
        SkyrigPlatform::SetMode(TargetMode::CycleStatic);
        const ReplayOutcome outcome = ReplayRun(start, make, k_frames);
        if (!outcome.error.empty()) {
            state.SkipWithError(outcome.error.c_str());
            return;
        }
        steps += outcome.steps;
        benchmark::DoNotOptimize(outcome.test->World());
    }
    state.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
    state.counters["realtime"] =
        benchmark::Counter(double(steps) / 60.0, benchmark::Counter::kIsRate);
}

const std::string k_scenes = SKYRIG_ASSETS_DIR "/scenes/";

BENCHMARK_CAPTURE(BM_Replay, bridge, MakePlayer, k_scenes + "bridge.json")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Replay, buggy, MakePlayer, k_scenes + "buggy.json")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Replay, gears, MakePlayer, k_scenes + "gears.json")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Replay, pendulums, MakePlayer, k_scenes + "pendulums.json")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Replay, tower, MakePlayer, k_scenes + "tower.json")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Replay, demo, MakeDemo, std::string(SKYRIG_ASSETS_DIR "/skyrig.json"))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
