#pragma once

// The program's own command line: `skyrig [--dir DIR] [--edit] [SCENE.json ...] [freeglut
// options]`.

#include <string>
#include <vector>

struct CommandLine {
    std::string dir;  // empty: not given
    bool help = false;
    // Start in Edit mode.
    bool edit = false;
    // Scene files to open, in the order given.
    std::vector<std::string> scenes;
    // What is left for freeglut's initialisation, program name first.
    std::vector<char*> glutArgs;
};

// Takes out the program's own options. False with a one-line reason for a bad command line.
bool ParseCommandLine(int argc, char** argv, CommandLine* line, std::string* error);

// The folder the demo reads its scene from: DIR when given; else the current folder when it holds
// the scene file; else the project's own assets folder when it does; else the current folder
// (where the demo then reports what is missing).
std::string ChooseDemoFolder(const std::string& dir, const std::string& sceneFile,
                             const std::string& assetsDir);
