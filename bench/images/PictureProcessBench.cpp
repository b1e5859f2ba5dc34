// Decoding a 4096 × 4096 picture as a whole process: our decoder (picture_decode, through the
// public picture API) against a small program that calls the single-purpose reader directly on
// the same file (stb_image for bitmaps, libpng, libjpeg-turbo), each run by fork and exec. The
// time is the process's wall time, the memory its peak resident set (wait4's ru_maxrss), both
// as counters; a table of medians and ratios follows the run.
//
//   bench_picture_processes [--before=PATH] [benchmark flags]
//
// --before (or SKYRIG_BEFORE_PICTURE_DECODE) names a picture_decode built from an earlier
// commit, run on the same files, so that one run has before, after and reference side by side.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BenchBitmapFiles.h"
#include "BenchPictureFiles.h"

namespace {

// One child run: wall time in ms, user plus system CPU time in ms, and peak resident memory in MB.
struct Sample {
    double ms;
    double cpuMs;
    double peakMB;
};

double Milliseconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

// Every run's sample, by file and program, for the table.
std::map<std::string, std::map<std::string, std::vector<Sample>>> g_samples;

// Runs `program FILE` with its output discarded; false when it could not run or failed.
bool RunOnce(const std::string& program, const std::string& file, Sample* sample) {
    // The clock starts before fork, so the wall time includes forking, loading the program and
    // waiting for it.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // Only standard output is discarded; the child's error messages still reach the terminal.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        char* args[] = {const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()),
                        nullptr};
        // execv does no PATH search, so program must be a path to the file.
        execv(args[0], args);
        // _exit rather than exit, because exit would run the forked copy's static destructors,
        // among them the folders that remove the benchmark files.
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child) return false;
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    sample->ms = elapsed.count();
    sample->cpuMs = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MB.
    sample->peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // A nonzero exit status or a signal fails the run even though its sample was filled in.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void DecodeInProcess(benchmark::State& state, const std::string& program, const std::string& file,
                     const std::string& fileName, const std::string& programName) {
    for (auto _ : state) {
        Sample sample{};
        if (!RunOnce(program, file, &sample)) {
            state.SkipWithError((programName + " failed on " + fileName).c_str());
            return;
        }
        // With manual time, the benchmark records the child's wall time rather than this loop's.
        state.SetIterationTime(sample.ms / 1000.0);
        // Counters are overwritten on each iteration; with one iteration per repetition they hold
        // that run's values.
        state.counters["peak_MB"] = sample.peakMB;
        state.counters["cpu_ms"] = sample.cpuMs;
        // Each repetition's sample is also kept here, because the table computes its own medians.
        g_samples[fileName][programName].push_back(sample);
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // Takes the middle element for an odd count and the mean of the two middle ones for an even
    // count: {3,1,2} gives 2, {4,1,3,2} gives 2.5. MediansOf calls it only with at least one
    // value.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Medians of one program on one file; present stays false when the program produced no sample.
struct Medians {
    bool present = false;
    double ms = 0, cpuMs = 0, peakMB = 0;
};

Medians MediansOf(const std::string& fileName, const std::string& program) {
    Medians m;
    const auto file = g_samples.find(fileName);
    if (file == g_samples.end()) return m;
    const auto runs = file->second.find(program);
    // Having no samples means the program was not run on this file or failed on its first run.
    if (runs == file->second.end() || runs->second.empty()) return m;
    std::vector<double> ms, cpu, mb;
    for (const Sample& s : runs->second) {
        ms.push_back(s.ms);
        cpu.push_back(s.cpuMs);
        mb.push_back(s.peakMB);
    }
    m.present = true;
    m.ms = Median(ms);
    m.cpuMs = Median(cpu);
    m.peakMB = Median(mb);
    return m;
}

// field points at the member to print, so one function serves all three measures.
std::string Cell(const Medians& m, double Medians::*field) {
    if (!m.present) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", m.*field);
    return text;
}

std::string Ratio(const Medians& a, const Medians& b, double Medians::*field) {
    // Gives '-' when either side has no samples or the divisor is not positive, so a zero never
    // divides.
    if (!a.present || !b.present || b.*field <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", a.*field / b.*field);
    return text;
}

struct BenchFile {
    std::string name;
    std::string path;
    std::string reference;  // the reference program's name
};

void PrintTable(const std::vector<BenchFile>& files) {
    struct Measure {
        const char* title;
        double Medians::*field;
    };
    const Measure measures[] = {
        {"wall ms", &Medians::ms}, {"cpu ms", &Medians::cpuMs}, {"peak MB", &Medians::peakMB}};
    // One table per measure, each with one row per file.
    for (const Measure& measure : measures) {
        std::printf(
            "\n| file | reference | before %s | after %s | reference %s | after/before "
            "| after/reference |\n|---|---|---|---|---|---|---|\n",
            measure.title, measure.title, measure.title);
        for (const BenchFile& f : files) {
            const Medians before = MediansOf(f.name, "before");
            const Medians after = MediansOf(f.name, "after");
            // A reference of "none" has no samples, so its cells and its ratio print '-'.
            const Medians reference = MediansOf(f.name, f.reference);
            std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", f.name.c_str(),
                        f.reference.c_str(), Cell(before, measure.field).c_str(),
                        Cell(after, measure.field).c_str(), Cell(reference, measure.field).c_str(),
                        Ratio(after, before, measure.field).c_str(),
                        Ratio(after, reference, measure.field).c_str());
        }
    }
}

// The folder this program lives in: the decode programs are built beside it.
std::string OwnFolder() {
    char path[4096];
    // readlink does not terminate the text with a NUL, so room for one is kept and it is added
    // below.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = '\0';
    const char* slash = std::strrchr(path, '/');
    // Cuts at the last slash: /a/b/bench gives /a/b.
    return slash ? std::string(path, static_cast<std::size_t>(slash - path)) : ".";
}

}  // namespace

int main(int argc, char** argv) {
    std::string before;
    // The environment gives the default, and a --before flag, read afterwards, overrides it.
    if (const char* fromEnvironment = std::getenv("SKYRIG_BEFORE_PICTURE_DECODE"))
        before = fromEnvironment;
    std::vector<char*> rest;
    // argv[0] stays in rest, as benchmark::Initialize expects; --before is removed so the library
    // never sees it.
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--before=", 9) == 0)
            before = argv[i] + 9;
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());

    const std::string folder = OwnFolder();
    const std::string after = folder + "/picture_decode";
    const std::map<std::string, std::string> references = {
        {"stb_image", folder + "/stb_decode"},
        {"libpng", folder + "/png_decode"},
        {"libjpeg-turbo", folder + "/jpeg_decode"}};

    // Calling the file functions here writes every picture before any benchmark runs, so file
    // generation is never timed.
    const std::vector<BenchFile> files = {
        {"bitmap 8-bit", benchBitmapFile(BenchKind::Palette8), "stb_image"},
        {"bitmap 24-bit", benchBitmapFile(BenchKind::Rgb24), "stb_image"},
        {"bitmap 32-bit", benchBitmapFile(BenchKind::Rgba32), "stb_image"},
        {"bitmap 8-bit run-length", benchBitmapFile(BenchKind::RunLength8), "none"},
        {"PNG RGB", benchPictureFile(BenchPicture::PngRgb), "libpng"},
        {"PNG RGBA", benchPictureFile(BenchPicture::PngRgba), "libpng"},
        {"JPEG baseline", benchPictureFile(BenchPicture::JpegBaseline), "libjpeg-turbo"},
        {"JPEG progressive", benchPictureFile(BenchPicture::JpegProgressive), "libjpeg-turbo"},
    };
    for (const BenchFile& f : files) {
        std::vector<std::pair<std::string, std::string>> programs;
        if (!before.empty()) programs.emplace_back("before", before);
        programs.emplace_back("after", after);
        const auto reference = references.find(f.reference);
        // The run-length bitmap's "none" has no entry, so that file gets no reference program.
        if (reference != references.end()) programs.emplace_back(f.reference, reference->second);
        for (const auto& [programName, program] : programs) {
            // Copies: a lambda may not capture structured bindings before C++20 (clang refuses).
            const std::string fileName = f.name, path = f.path, name = programName;
            const std::string command = program;
            // Each registration runs one child per repetition over five repetitions and reports
            // only the aggregates; the captured strings are copies, so they outlive this loop.
            benchmark::RegisterBenchmark((f.name + "/" + programName).c_str(),
                                         [=](benchmark::State& state) {
                                             DecodeInProcess(state, command, path, fileName, name);
                                         })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after the benchmarks, since the table reads the samples they collected.
    PrintTable(files);
    return 0;
}
