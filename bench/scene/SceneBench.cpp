// Reading and writing a large scene, each against a baseline:
//  - read: the JSON library parsing the same text plus building the same world directly;
//  - write: the JSON library rendering the value the writer produces.
// Argument 0 is hexadecimal floats, 1 decimal floats.
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>

#include "LargeScene.h"

namespace {

struct Texts {
    std::string text[2];  // hex, decimal
};

const Texts& sceneTexts() {
    static const Texts texts = [] {
        Texts t;
        for (int mode = 0; mode < 2; ++mode) {
            Worldsnap snap(mode == 1);
            LargeScene scene = buildLargeScene(&snap);
            t.text[mode] = snap.writeToString(scene.world.get());
        }
        return t;
    }();
    return texts;
}

void BM_ReadScene(benchmark::State& state) {
    const std::string& text = sceneTexts().text[state.range(0)];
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
    const std::string& text = sceneTexts().text[state.range(0)];
    for (auto _ : state) {
        Json::Value root;
        Json::Reader reader;
        benchmark::DoNotOptimize(reader.parse(text, root, true));
        LargeScene scene = buildLargeScene(nullptr);
        benchmark::DoNotOptimize(scene.world.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_WriteScene(benchmark::State& state) {
    Worldsnap snap(state.range(0) == 1);
    LargeScene scene = buildLargeScene(&snap);
    for (auto _ : state) {
        std::string text = snap.writeToString(scene.world.get());
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_WriteBaseline(benchmark::State& state) {
    Worldsnap snap(state.range(0) == 1);
    LargeScene scene = buildLargeScene(&snap);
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
    Json::Reader().parse(sceneTexts().text[0], root, true);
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

BENCHMARK(BM_ReadScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyEntryValues)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
