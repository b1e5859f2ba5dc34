// Runs a program of the build (bin/<name>) through the shell, as a user would from a terminal,
// with its standard output and error captured in files of a folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct ToolResult {
    int status = -1;  // as from waitpid
    int code = -1;    // the exit status; -1 when the program did not exit normally
    std::string out, err;
    bool exited(int expected) const { return code == expected; }
};

inline std::string SlurpFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// bin/<name> of the build the tests run in (SKYRIG_BIN_DIR); the test fails when it is missing.
inline std::filesystem::path BuildProgram(const char* name) {
    const char* bin = std::getenv("SKYRIG_BIN_DIR");
    EXPECT_NE(bin, nullptr) << "SKYRIG_BIN_DIR is not set";
    const std::filesystem::path program = std::filesystem::path(bin ? bin : "") / name;
    EXPECT_TRUE(std::filesystem::exists(program)) << program;
    return program;
}

// Runs `program args` with standard output into a file in `dir` (or into `stdoutTarget`, such
// as /dev/full, when given) and standard error into another.
inline ToolResult RunTool(const std::filesystem::path& program, const std::string& args,
                          const std::filesystem::path& dir, const std::string& stdoutTarget = "") {
    const std::filesystem::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string command = program.string() + " " + args + " >" +
                                (stdoutTarget.empty() ? out.string() : stdoutTarget) + " 2>" +
                                err.string();
    ToolResult r;
    r.status = std::system(command.c_str());
    r.code = WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1;
    r.out = SlurpFile(out);
    r.err = SlurpFile(err);
    return r;
}
