/*
 * Splits skyrig's command line into its own options, scene files and the arguments left for
 * freeglut. The freeglut list is ended by a null pointer like argv. ChooseDemoFolder then decides,
 * by checking with stat for a regular file, which folder the demo reads from.
 */
#include "CommandLine.h"

#include <sys/stat.h>

#include <cstring>

namespace {

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, CommandLine* line, std::string* error) {
    line->glutArgs.clear();
    if (argc > 0) line->glutArgs.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--dir") == 0) {
            // An empty value is refused like a missing one.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                *error = "--dir needs a folder";
                return false;
            }
            line->dir = argv[++i];
        } else if (std::strcmp(arg, "--edit") == 0) {
            line->edit = true;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            line->help = true;
        } else if (std::strncmp(arg, "--", 2) == 0) {
            *error = std::string("unknown option '") + arg + "'";
            return false;
        } else if (arg[0] == '-') {
            // freeglut's own options; two of them take a value.
            line->glutArgs.push_back(argv[i]);
            const bool takesValue =
                std::strcmp(arg, "-display") == 0 || std::strcmp(arg, "-geometry") == 0;
            if (takesValue && i + 1 < argc) line->glutArgs.push_back(argv[++i]);
        } else {
            line->scenes.push_back(arg);
        }
    }
    // The caller passes size() - 1 as the argument count, so this terminator is not counted.
    line->glutArgs.push_back(nullptr);
    return true;
}

std::string ChooseDemoFolder(const std::string& dir, const std::string& sceneFile,
                             const std::string& assetsDir) {
    if (!dir.empty()) return dir;
    // An empty result means the current folder.
    if (IsFile(sceneFile)) return std::string();
    if (!assetsDir.empty() && IsFile(assetsDir + "/" + sceneFile)) return assetsDir;
    return std::string();
}
