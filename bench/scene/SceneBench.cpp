// Reading and writing a large scene, each against a baseline:
//  - read: the JSON library parsing the same text plus building the same world directly;
//  - write: the JSON library rendering the value the writer produces.
// First argument: 0 hexadecimal floats, 1 decimal floats. Second: 0 the large scene (10,000
// bodies, 5,000 joints, 500 images), 1 a typical one (200 bodies, 100 joints, 20 images).
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>

#include "LargeScene.h"

namespace {

SceneSize sizeOf(const benchmark::State& state) {
    return state.range(1) == 0 ? kLargeScene : kTypicalScene;
}

// The scene text for (float mode, size), written once.
const std::string& sceneText(const benchmark::State& state) {
    static std::string texts[2][2];
    std::string& text = texts[state.range(0)][state.range(1)];
    if (text.empty()) {
        Worldsnap snap(state.range(0) == 1);
        LargeScene scene = buildLargeScene(&snap, sizeOf(state));
        text = snap.writeToString(scene.world.get());
    }
    return text;
}

void BM_ReadScene(benchmark::State& state) {
    const std::string& text = sceneText(state);
    for (auto _ : state) {
        Worldsnap snap(false);
        std::string error;
        b2World* world = snap.readFromString(text, error);
        if (!world) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(world);
        delete world;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ReadBaseline(benchmark::State& state) {
    const std::string& text = sceneText(state);
    for (auto _ : state) {
        Json::Value root;
        Json::Reader reader;
        benchmark::DoNotOptimize(reader.parse(text, root, true));
        LargeScene scene = buildLargeScene(nullptr, sizeOf(state));
        benchmark::DoNotOptimize(scene.world.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_WriteScene(benchmark::State& state) {
    Worldsnap snap(state.range(0) == 1);
    LargeScene scene = buildLargeScene(&snap, sizeOf(state));
    for (auto _ : state) {
        std::string text = snap.writeToString(scene.world.get());
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_WriteBaseline(benchmark::State& state) {
    Worldsnap snap(state.range(0) == 1);
    LargeScene scene = buildLargeScene(&snap, sizeOf(state));
    const Json::Value value = snap.writeToValue(scene.world.get());
    for (auto _ : state) {
        Json::StyledWriter writer;
        std::string text = writer.write(value);
        benchmark::DoNotOptimize(text.data());
    }
}

// What passing each entry's JSON value by value (one copy per body, fixture, joint and image
// conversion) would add to a read.
void BM_CopyEntryValues(benchmark::State& state) {
    Json::Value root;
    Json::Reader().parse(sceneText(state), root, true);
    for (auto _ : state) {
        for (const char* list : {"body", "joint", "image"}) {
            for (const Json::Value& entry : root[list]) {
                Json::Value copy(entry);
                benchmark::DoNotOptimize(copy);
                for (const Json::Value& fixture : entry["fixture"]) {
                    Json::Value fixtureCopy(fixture);
                    benchmark::DoNotOptimize(fixtureCopy);
                }
            }
        }
    }
}

}  // namespace

#define SCENE_SIZES ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ReadScene)->SCENE_SIZES;
BENCHMARK(BM_ReadBaseline)->SCENE_SIZES;
BENCHMARK(BM_WriteScene)->SCENE_SIZES;
BENCHMARK(BM_WriteBaseline)->SCENE_SIZES;
BENCHMARK(BM_CopyEntryValues)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
