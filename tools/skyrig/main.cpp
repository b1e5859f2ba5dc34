#include <cstdio>
#include <memory>
#include <string>

#include "CommandLine.h"
#include "Shell.h"
#include "ShellRecording.h"
#include "SkyrigPlatform.h"
#include "TestCatalog.h"

using namespace skyrig;

namespace {

const char* const k_usage =
    "usage: skyrig [--dir DIR] [--edit] [SCENE.json ...] [freeglut options]\n"
    "  --dir DIR   read the demo's scene and pictures from DIR (default: the current folder\n"
    "              when it holds skyrig.json, else the project's assets folder)\n"
    "  --edit      start in Edit mode: the scene at its start, stopped, edited by hand\n"
    "  SCENE.json  play this scene file: each one is a row of the table of tests after the\n"
    "              demo's, and the program starts on the first\n"
    "  RUN.skyrec  (first) open this recording on the timeline: its run is replayed, checked\n"
    "              and shown at its last step, paused, to be looked through or run on\n";

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(argc, argv, &line, &error)) {
        fprintf(stderr, "skyrig: %s (see skyrig --help)\n", error.c_str());
        return 2;
    }
    if (line.help) {
        fputs(k_usage, stdout);
        return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
    }
    SkyrigPlatform::SetFolder(ChooseDemoFolder(line.dir, "skyrig.json", SKYRIG_ASSETS_DIR));

    // A recording first opens on the timeline, in its scene's row (or the demo's).
    // A damaged recording says what is wrong with it, not that it is bad JSON; the program
    // starts on its demo with the reason shown (and printed, as notices are).
    std::string badRecording;
    const std::unique_ptr<RecordingFile> opened = TakeRecordingFirst(&line.scenes, &badRecording);

    // The shell's context, owned here for the whole run.
    skyrig::ShellContext* context = skyrig::CreateContext();
    Shell().table = TableWithScenes(line.scenes);
    if (!line.scenes.empty()) Shell().testIndex = CountTests(g_testEntries);
    Shell().startEditing = line.edit;

    int glutArgc = static_cast<int>(line.glutArgs.size()) - 1;
    ShellStart(&glutArgc, line.glutArgs.data());
    std::string openError;
    if (opened && !ShellOpenRecording(*opened, &openError))
        ShellNotice("Cannot open the recording: " + openError);
    if (!badRecording.empty()) ShellNotice("Cannot open the recording: " + badRecording);
    ShellRun();
    skyrig::DestroyContext(context);
    return 0;
}
