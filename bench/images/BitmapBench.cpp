// Loading a 4096 × 4096 bitmap through CBitmap (Load, then CopyPixels to RGBA into a fresh
// buffer; the picture loader decodes straight into its own buffer, see bench_picture_processes),
// against stb_image decoding the same file to RGBA, and against the bound of reading the file and
// copying its bytes once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "BenchBitmapFiles.h"
#include "Bitmap.h"

#ifdef SKYRIG_HAVE_STB
#include <stb_image.h>
#endif

namespace {

// Loads the file with CBitmap and copies its pixels as RGBA into a buffer of the given size from
// makeBuffer, whose result owns the memory and hands it out through data().
template <typename MakeBuffer>
void LoadAndCopy(benchmark::State& state, BenchKind kind, MakeBuffer makeBuffer) {
    const std::string& path = benchBitmapFile(kind);
    for (auto _ : state) {
        CBitmap bitmap;
        if (!bitmap.Load(path.c_str())) {
            state.SkipWithError("CBitmap refused the file");
            return;
        }
        const auto rgba = makeBuffer(std::size_t{bitmap.Width()} * bitmap.Height() * 4);
        bitmap.CopyPixels(rgba.data(), 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
        benchmark::DoNotOptimize(rgba.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBenchSize * kBenchSize);
}

// An ordinary uninitialised heap array.
struct HeapArray {
    std::unique_ptr<unsigned char[]> bytes;
    unsigned char* data() const { return bytes.get(); }
};

// Into a BitmapBuffer, the kind of buffer CBitmap keeps its own pixels in.
void CBitmapLoadAndCopy(benchmark::State& state, BenchKind kind) {
    LoadAndCopy(state, kind, [](std::size_t size) { return BitmapBuffer::allocate(size); });
}

// The same into an ordinary heap array, as any other caller might copy.
void CBitmapLoadAndCopyToHeap(benchmark::State& state, BenchKind kind) {
    LoadAndCopy(state, kind, [](std::size_t size) {
        return HeapArray{std::unique_ptr<unsigned char[]>(new unsigned char[size])};
    });
}

#ifdef SKYRIG_HAVE_STB
void StbImageLoad(benchmark::State& state, BenchKind kind) {
    const std::string& path = benchBitmapFile(kind);
    for (auto _ : state) {
        int w = 0, h = 0, channels = 0;
        unsigned char* rgba = stbi_load(path.c_str(), &w, &h, &channels, 4);
        if (!rgba) {
            state.SkipWithError(stbi_failure_reason());
            return;
        }
        benchmark::DoNotOptimize(rgba);
        stbi_image_free(rgba);
    }
    state.SetItemsProcessed(state.iterations() * kBenchSize * kBenchSize);
}
#endif

// The least any loader does: read the file into memory and copy its bytes once, with the same
// kind of buffers the loader uses.
void ReadAndCopyBound(benchmark::State& state, BenchKind kind) {
    const std::string& path = benchBitmapFile(kind);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        const auto size = static_cast<std::size_t>(std::ftell(f));
        std::fseek(f, 0, SEEK_SET);
        const BitmapBuffer file = BitmapBuffer::allocate(size);
        const std::size_t got = std::fread(file.data(), 1, size, f);
        std::fclose(f);
        const BitmapBuffer copy = BitmapBuffer::allocate(got);
        std::memcpy(copy.data(), file.data(), got);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBenchSize * kBenchSize);
}

#define SKYRIG_BENCH_KIND(fn, kind) \
    BENCHMARK_CAPTURE(fn, kind, BenchKind::kind)->Unit(benchmark::kMillisecond)->UseRealTime()

SKYRIG_BENCH_KIND(CBitmapLoadAndCopy, Palette8);
SKYRIG_BENCH_KIND(CBitmapLoadAndCopy, RunLength8);
SKYRIG_BENCH_KIND(CBitmapLoadAndCopy, Rgb24);
SKYRIG_BENCH_KIND(CBitmapLoadAndCopy, Rgba32);
SKYRIG_BENCH_KIND(CBitmapLoadAndCopyToHeap, Palette8);
SKYRIG_BENCH_KIND(CBitmapLoadAndCopyToHeap, RunLength8);
SKYRIG_BENCH_KIND(CBitmapLoadAndCopyToHeap, Rgb24);
SKYRIG_BENCH_KIND(CBitmapLoadAndCopyToHeap, Rgba32);
#ifdef SKYRIG_HAVE_STB
SKYRIG_BENCH_KIND(StbImageLoad, Palette8);
SKYRIG_BENCH_KIND(StbImageLoad, RunLength8);  // stb_image has no run-length decoder: reports it
SKYRIG_BENCH_KIND(StbImageLoad, Rgb24);
SKYRIG_BENCH_KIND(StbImageLoad, Rgba32);
#endif
SKYRIG_BENCH_KIND(ReadAndCopyBound, Palette8);
SKYRIG_BENCH_KIND(ReadAndCopyBound, RunLength8);
SKYRIG_BENCH_KIND(ReadAndCopyBound, Rgb24);
SKYRIG_BENCH_KIND(ReadAndCopyBound, Rgba32);

}  // namespace

BENCHMARK_MAIN();
