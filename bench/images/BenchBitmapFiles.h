// The benchmark's picture files: 4096 × 4096 in four kinds, written once into a temporary folder.
#pragma once

#include <string>

enum class BenchKind { Palette8, RunLength8, Rgb24, Rgba32 };

constexpr int kBenchSize = 4096;

// Path of the file of that kind, made on first use.
const std::string& benchBitmapFile(BenchKind kind);
