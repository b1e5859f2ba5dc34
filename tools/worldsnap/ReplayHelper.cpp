// `worldsnap replay`: runs worldsnap-replay from this program's own folder (never from PATH), with
// the verb's arguments. It is installed with the renderer component; without it, says so.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "Verbs.h"

int runReplayHelper(int argc, char** argv) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path helper = self.parent_path() / "worldsnap-replay";
    if (error || access(helper.c_str(), X_OK) != 0) {
        std::cerr << "worldsnap replay: needs the program worldsnap-replay beside worldsnap"
                  << (error ? std::string() : " (" + helper.string() + ")")
                  << "; it is installed with the renderer component (imagegl)\n";
        return kExitFailed;
    }
    std::vector<char*> args;
    std::string name = helper.string();
    args.push_back(name.data());
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    std::cout.flush();
    execv(helper.c_str(), args.data());
    std::cerr << "worldsnap replay: cannot run " << helper.string() << ": " << std::strerror(errno)
              << "\n";
    return kExitFailed;
}
