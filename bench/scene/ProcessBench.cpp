// Reading scene files in whole processes: each run forks and execs a program on one file and
// reports the wall time (as the benchmark's time) and, from wait4, the child's CPU time and peak
// memory:
//   cpu_s       user and system seconds;
//   maxrss_MB   the child's peak resident memory;
//   growth_MB   that less the same program's peak on an empty scene ({}), the memory the file
//               cost;
//   growth_x    growth_MB over the file's size;
//   exit        the exit status: 1 where the program refuses the file (the 100,000-body scene
//               holds more values than a scene may).
// The programs: "after" is worldsnap beside this benchmark, "before" the worldsnap named by
// SKYRIG_BEFORE_WORLDSNAP (left out when unset), "jsoncpp" the JsonCpp-parse-only reference
// (jsoncpp_parse). The files are written first into SKYRIG_SCENE_FILES (default
// /tmp/skyrig-scene-files). Run with --benchmark_repetitions=5 for medians.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "SceneFiles.h"

namespace {

struct Program {
    std::string label;
    std::vector<std::string> argsBeforeFile;  // the program and its arguments
};

struct Run {
    double seconds = 0;
    double cpuSeconds = 0;  // user and system time: what a loaded machine does not stretch
    double maxrssMB = 0;
    bool ran = false;  // exited by itself (a refused file exits 1 and is measured too)
    int status = -1;   // its exit status
};

Run runOnce(const Program& program, const std::string& file) {
    std::vector<std::string> args = program.argsBeforeFile;
    args.push_back(file);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // The programs print counts or warnings; only the time and memory matter here.
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Run run;
    if (pid < 0) return run;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.maxrssMB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    run.ran = WIFEXITED(status) && WEXITSTATUS(status) < 126;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

double fileMB(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return 0;
    return static_cast<double>(st.st_size) / (1024.0 * 1024.0);
}

void readInProcess(benchmark::State& state, const Program& program, const SceneFile& file,
                   double baselineMB) {
    const double size = fileMB(file.path);
    double rss = 0;
    double cpu = 0;
    int status = 0;
    for (auto _ : state) {
        const Run run = runOnce(program, file.path);
        if (!run.ran) {
            state.SkipWithError((program.label + " failed on " + file.path).c_str());
            break;
        }
        state.SetIterationTime(run.seconds);
        rss = run.maxrssMB;
        cpu = run.cpuSeconds;
        status = run.status;
    }
    state.counters["exit"] = status;
    state.counters["cpu_s"] = cpu;
    state.counters["file_MB"] = size;
    state.counters["maxrss_MB"] = rss;
    state.counters["growth_MB"] = rss - baselineMB;
    state.counters["growth_x"] = size > 0 ? (rss - baselineMB) / size : 0;
}

std::string besideThisProgram(const char* argv0, const std::string& name) {
    std::string self = argv0;
    const size_t slash = self.rfind('/');
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/" + name;
}

// Generating the scenes takes hundreds of megabytes. A child's peak memory starts from its
// parent's at the fork, so they are written by a child of their own and this process stays small.
std::vector<SceneFile> writeInChild(const std::string& folder) {
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            writeSceneFiles(folder);
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::cerr << "bench_scene_process: could not write the scene files into " << folder << "\n";
        std::exit(1);
    }
    return sceneFileList(folder);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* folder = std::getenv("SKYRIG_SCENE_FILES");
    const std::vector<SceneFile> files = writeInChild(folder ? folder : "/tmp/skyrig-scene-files");

    std::vector<Program> programs;
    if (const char* before = std::getenv("SKYRIG_BEFORE_WORLDSNAP"))
        programs.push_back({"before", {before, "check"}});
    programs.push_back({"after", {besideThisProgram(argv[0], "worldsnap"), "check"}});
    programs.push_back({"jsoncpp", {besideThisProgram(argv[0], "jsoncpp_parse")}});

    for (const Program& program : programs) {
        // The program's own footprint, measured once on the empty scene.
        double baseline = 0;
        for (int i = 0; i < 3; ++i) {
            const Run run = runOnce(program, files.front().path);
            if (run.ran && (baseline == 0 || run.maxrssMB < baseline)) baseline = run.maxrssMB;
        }
        for (const SceneFile& file : files) {
            if (file.label == "empty") continue;
            benchmark::RegisterBenchmark(
                ("BM_ReadFile/" + program.label + "/" + file.label).c_str(), readInProcess, program,
                file, baseline)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
