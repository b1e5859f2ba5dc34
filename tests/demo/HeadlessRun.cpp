/*
 * Forks and execs the headless driver with a CSV path in a new temporary folder, sampling its
 * resident memory from /proc every 200 ms until it exits. It then parses the CSV after its header
 * line into FrameRows and removes the temporary file and folder. CommittedTargetCount loads the
 * same scene on its own to count the bodies named "target".
 */
#include "HeadlessRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Worldsnap.h"

namespace {

// An unset variable gives "", so the paths built from it start at "/".
std::string Env(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

// atol skips the spaces after "VmRSS:" and stops at " kB". The result is -1 when the line is
// missing or the file cannot be read, for example once the process has gone.
long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// A row missing any of the 19 fields fails as a whole.
bool ParseRow(const std::string& line, FrameRow* row) {
    return sscanf(line.c_str(), "%d,%f,%f,%f,%f,%f,%f,%f,%f,%f,%d,%d,%f,%f,%f,%f,%f,%f,%f",
                  &row->step, &row->x, &row->y, &row->angle, &row->vx, &row->vy, &row->omega,
                  &row->powerA, &row->powerB, &row->rotary, &row->targetType, &row->targetIndex,
                  &row->targetX, &row->targetY, &row->dynX, &row->dynY, &row->viewX, &row->viewY,
                  &row->zoom) == 19;
}

}  // namespace

// KeysAt("a", {0, 5}) gives "a@0,a@5"; an empty list gives "".
std::string KeysAt(const std::string& key, const std::vector<int>& frames) {
    std::string keys;
    for (int frame : frames) {
        if (!keys.empty()) keys += ",";
        keys += key + "@" + std::to_string(frame);
    }
    return keys;
}

HeadlessResult RunHeadless(int steps, const std::string& keys) {
    HeadlessResult result;
    const std::string driver = Env("SKYRIG_BIN_DIR") + "/skyrig-headless";
    const std::string assets = Env("SKYRIG_SOURCE_DIR") + "/assets";
    char dir[] = "/tmp/skyrig-flight-XXXXXX";
    if (!mkdtemp(dir)) {
        result.error = "no temporary folder";
        return result;
    }
    const std::string csv = std::string(dir) + "/frames.csv";

    // The recording's ring fills within the first 1,500 frames at its least budget, so that
    // memory measured after warm-up stays flat unless something really grows.
    std::vector<std::string> args = {
        driver, "--dir",           assets, "--steps", std::to_string(steps), "--csv",
        csv,    "--record-budget", "1"};
    if (!keys.empty()) {
        args.push_back("--keys");
        args.push_back(keys);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // If execv fails, the child leaves at once with status 127, which the parent reports as
        // exitStatus.
        _exit(127);
    }
    if (pid < 0) {
        result.error = "fork failed";
        return result;
    }
    int status = 0;
    // Only positive samples are kept, so a status read that fails adds nothing.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        const long rss = ResidentKiB(pid);
        if (rss > 0) result.rssKiB.push_back(rss);
        usleep(200 * 1000);
    }
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::ifstream in(csv);
    std::string line;
    // The first line is the header; without it, error is set and rows stay empty. A bad row stops
    // reading but keeps the rows before it.
    if (!std::getline(in, line)) result.error = "no CSV written";
    while (std::getline(in, line)) {
        FrameRow row;
        if (!ParseRow(line, &row)) {
            result.error = "bad CSV row: " + line;
            break;
        }
        result.rows.push_back(row);
    }
    remove(csv.c_str());
    rmdir(dir);
    return result;
}

// A scene that cannot be read gives -1. Otherwise the world is deleted after the named bodies are
// counted.
int CommittedTargetCount() {
    Worldsnap loader(false);
    std::string error;
    const std::string path = Env("SKYRIG_SOURCE_DIR") + "/assets/skyrig.json";
    b2World* world = loader.readFromFile(path.c_str(), error);
    if (!world) return -1;
    std::vector<b2Body*> targets;
    const int count = loader.getBodiesByName("target", targets);
    delete world;
    return count;
}
