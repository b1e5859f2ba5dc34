// The headless run: the real demo (or the scenes named) through the shell's own frame and key
// routing, frame after frame; a CSV row per frame, the window as a PNG picture and the world as a
// snapshot after the last one.
#include "HeadlessDriver.h"

#include <GL/freeglut.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "RecordingFile.h"
#include "SettingsCommands.h"
#include "SettingsFields.h"
#include "Shell.h"
#include "ShellRecording.h"
#include "SkyrigPlatform.h"
#include "TestCatalog.h"
#include "Worldsnap.h"

using namespace skyrig;

namespace {
const char* const k_csvHeader =
    "step,x,y,angle,vx,vy,omega,powerA,powerB,rotary,targetType,targetIndex,targetX,targetY,"
    "dynX,dynY,viewX,viewY,zoom\n";

void WriteCsvRow(FILE* csv, int step, const Test* test) {
    const auto* demo = dynamic_cast<const SkyrigPlatform*>(test);
    const float nan = std::nanf("");
    b2Vec2 p(nan, nan), v(nan, nan), target(nan, nan), dyn(nan, nan);
    float angle = nan, omega = nan;
    JetPowers powers;
    int index = -1;
    if (demo) {
        const DemoSnapshot snapshot = demo->Snapshot();
        powers = snapshot.powers;
        index = snapshot.targetIndex;
        if (snapshot.hasPlatform) {
            p = snapshot.position;
            v = snapshot.velocity;
            angle = snapshot.angle;
            omega = snapshot.omega;
        }
        if (snapshot.hasTarget) target = snapshot.target;
        if (snapshot.hasDynamicTarget) dyn = snapshot.dynamicTarget;
    }
    // The view's columns come last, so that readers of the older, shorter rows keep working.
    const View& view = Shell().view;
    fprintf(csv,
            "%d,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%d,%d,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,"
            "%.9g\n",
            step, p.x, p.y, angle, v.x, v.y, omega, powers.directionalA, powers.directionalB,
            powers.rotary, static_cast<int>(SkyrigPlatform::Mode()), index, target.x, target.y,
            dyn.x, dyn.y, view.centre.x, view.centre.y, view.zoom);
}

// The check values of every world step of the running test's run, kept after each frame: a
// run going on from a past step, or started again, keeps those of the steps before it.
void AddFrameSteps(RecordingFile* recording) {
    const Test* test = Shell().test;
    const int64_t steps = test->WorldSteps();
    if (steps == recording->steps) return;
    if (steps <= recording->steps) {
        const int64_t kept = std::max<int64_t>(0, steps - 1);
        recording->steps = kept;
        recording->stepStarts.resize(size_t(kept) + 1);
        recording->checkValues.resize(size_t(recording->stepStarts.back()));
    }
    // A frame makes one world step; its values are those of the world after it.
    if (steps == recording->steps + 1) recording->AddStep(test->World());
}

bool SaveRecording(const std::string& path, RecordingFile recording, std::string* error) {
    recording.start = ShellRunStart();
    if (recording.start.scenePath.empty()) {
        *error = "the running test is not played from a scene file";
        return false;
    }
    if (!recording.start.canReplay) {
        *error = "the run's log outgrew its memory budget and cannot replay the run";
        return false;
    }
    recording.testKind = dynamic_cast<const SkyrigPlatform*>(Shell().test) ? "demo" : "scene";
    return WriteRecording(path, recording, error);
}

bool SaveWindow(const std::string& path, std::string* error) {
    return WritePng(path, Shell().width, Shell().height, ReadWindowPixels(), error);
}

// The modifier keys held while a key of the list goes down and up, kept in the run's context.
struct HeldKeys {
    int modifiers = 0;
};

int& HeldModifiers() {
    return ProgramRecord<HeldKeys>().modifiers;
}

// Presses a key as the window system would deliver it, with its modifiers held. The key stays
// down over the next frame, as a hand holds it: the panel's fields see a key only while it is
// down at the start of a frame (Enter ends a field, Backspace deletes, Ctrl+A selects).
void PressDown(const KeyPress& press) {
    HeldModifiers() = press.modifiers;
    if (press.special != 0)
        KeyboardSpecial(press.special, 0, 0);
    else
        Keyboard(press.key, 0, 0);
    HeldModifiers() = 0;
}

// Lets go of a key pressed before the last frame. The modifiers went first, so that the panel
// does not think them held afterwards.
void Release(const KeyPress& press) {
    HeldModifiers() = 0;
    if (press.special != 0)
        KeyboardSpecialUp(press.special, 0, 0);
    else
        KeyboardUp(press.key, 0, 0);
}

// Moves the cursor to the pixel, then presses and releases the left button there.
void ClickAt(const Click& click) {
    MousePassiveMotion(click.x, click.y);
    HeldModifiers() = click.modifiers;
    Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, click.x, click.y);
    Mouse(GLUT_LEFT_BUTTON, GLUT_UP, click.x, click.y);
    HeldModifiers() = 0;
}

// Presses at the first pixel, moves to the second in steps of a few pixels (as a hand moves the
// pointer) and releases there.
void DragAlong(const Drag& drag) {
    constexpr int k_steps = 16;
    MousePassiveMotion(drag.x1, drag.y1);
    HeldModifiers() = drag.modifiers;
    Mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, drag.x1, drag.y1);
    for (int i = 1; i <= k_steps; ++i)
        MouseMotion(drag.x1 + (drag.x2 - drag.x1) * i / k_steps,
                    drag.y1 + (drag.y2 - drag.y1) * i / k_steps);
    Mouse(GLUT_LEFT_BUTTON, GLUT_UP, drag.x2, drag.y2);
    HeldModifiers() = 0;
}

}  // namespace

int RunHeadlessProgram(const HeadlessOptions& options, char* program) {
    // Output paths are taken relative to where the driver was started, not to DIR.
    char startDir[4096];
    if (!getcwd(startDir, sizeof startDir)) startDir[0] = '\0';
    auto fromStart = [&](const std::string& path) {
        return path.empty() || path[0] == '/' ? path : std::string(startDir) + "/" + path;
    };
    const std::string csvPath = fromStart(options.csvPath);
    const std::string pngPath = fromStart(options.pngPath);
    const std::string savePath = fromStart(options.savePath);
    const std::string recordPath = fromStart(options.recordPath);
    std::vector<std::string> scenes;
    for (const std::string& scene : options.scenes) scenes.push_back(fromStart(scene));

    if (chdir(options.dir.c_str()) != 0) {
        fprintf(stderr, "skyrig-headless: cannot enter '%s'\n", options.dir.c_str());
        return 1;
    }
    // A recording first on the command line opens on the timeline: its scene's row (or the
    // demo's) runs, and the recording's run takes its place before the first frame.
    std::string recordingError;
    const std::unique_ptr<RecordingFile> opened = TakeRecordingFirst(&scenes, &recordingError);
    if (!recordingError.empty()) {
        fprintf(stderr, "skyrig-headless: cannot open the recording: %s\n", recordingError.c_str());
        return 1;
    }
    const bool demoOnly = scenes.empty();
    // A scene that cannot be read is a failure of the run, not a picture of an empty world.
    if (scenes.empty()) scenes.push_back("skyrig.json");
    for (const std::string& scene : scenes) {
        Worldsnap check(false);
        std::string readError;
        std::unique_ptr<b2World> world(check.readFromFile(scene.c_str(), readError));
        if (!world) {
            fprintf(stderr, "skyrig-headless: cannot read the scene: %s\n", readError.c_str());
            return 1;
        }
    }
    if (demoOnly) scenes.clear();
    FILE* csv = nullptr;
    if (options.csvPath == "-") {
        csv = stdout;
    } else if (!csvPath.empty()) {
        csv = fopen(csvPath.c_str(), "w");
        if (!csv) {
            fprintf(stderr, "skyrig-headless: cannot write '%s'\n", csvPath.c_str());
            return 1;
        }
    }
    if (csv) fputs(k_csvHeader, csv);

    int glutArgc = 1;
    char* glutArgv[] = {program, nullptr};
    // The shell's context for this run, ended on every way out.
    skyrig::ScopedContext context;
    // Keys are pressed outside freeglut's input callbacks, where it cannot report modifiers.
    ShellState& shell = Shell();
    shell.modifiersSource = [] { return HeldModifiers(); };
    shell.table = TableWithScenes(scenes);
    if (!scenes.empty()) shell.testIndex = CountTests(g_testEntries);
    shell.startEditing = options.edit;
    ShellStart(&glutArgc, glutArgv);
    if (options.recordBudgetMB > 0) ShellSetRecordingBudget(size_t(options.recordBudgetMB));
    // After the demo chose its own start-up switches, so that these win. What changes how the
    // world steps reaches it as commands, logged like the panel's edits.
    Settings wanted = shell.settings;
    wanted.hz = options.hz;
    for (const std::string& assignment : options.settings) {
        std::string settingError;
        if (!SetSettingFromAssignment(&wanted, assignment, &settingError)) {
            fprintf(stderr, "skyrig-headless: %s (see skyrig-headless --help)\n",
                    settingError.c_str());
            ShellShutdown();
            if (csv && csv != stdout) fclose(csv);
            return 2;
        }
    }
    std::string openError;
    if (opened && !ShellOpenRecording(*opened, &openError)) {
        fprintf(stderr, "skyrig-headless: cannot open the recording: %s\n", openError.c_str());
        ShellShutdown();
        if (csv && csv != stdout) fclose(csv);
        return 1;
    }
    // A recording brings its own settings: only the options given change them.
    if (opened) wanted = shell.settings;
    if (opened && options.hz != HeadlessOptions().hz) wanted.hz = options.hz;
    std::string checked;  // each was checked above
    if (opened)
        for (const std::string& assignment : options.settings)
            SetSettingFromAssignment(&wanted, assignment, &checked);
    const std::string refusal = SubmitSettings(*shell.test, wanted, &shell.settings);
    if (!refusal.empty()) fprintf(stderr, "skyrig-headless: %s\n", refusal.c_str());
    // Frames are run here, one per loop turn; freeglut's own redraws (the window being mapped
    // or exposed) must not run extra ones.
    glutDisplayFunc([] {});

    bool seekFailed = false;
    RecordingFile recording;
    std::vector<KeyPress> down;  // the keys pressed before the last frame
    for (int frame = 0; frame < options.steps; ++frame) {
        for (const KeyPress& press : down) Release(press);
        down.clear();
        for (const KeyPress& press : options.keys)
            if (press.frame == frame) {
                PressDown(press);
                down.push_back(press);
            }
        for (const Click& click : options.clicks)
            if (click.frame == frame) ClickAt(click);
        for (const Drag& drag : options.drags)
            if (drag.frame == frame) DragAlong(drag);
        for (const HeadlessOptions::AddPicture& add : options.addPictures) {
            std::string why;
            if (add.frame == frame && !ShellAddPicture(add.file, &why))
                fprintf(stderr, "skyrig-headless: picture '%s' not added: %s\n", add.file.c_str(),
                        why.c_str());
        }
        for (const Seek& seek : options.seeks)
            if (seek.frame == frame && !ShellSeekStep(seek.step)) {
                int64_t first = 0, last = -1;
                const bool held = ShellRecordedSpan(&first, &last);
                fprintf(
                    stderr, "skyrig-headless: step %lld is not recorded before frame %d (%s)\n",
                    seek.step, frame,
                    held
                        ? ("held: " + std::to_string(first) + " to " + std::to_string(last)).c_str()
                        : "nothing recorded yet");
                seekFailed = true;
            }
        // A past step being rebuilt from the log is taken by this frame, whatever the machine's
        // speed, so that every run of the same command line is the same.
        ShellWaitForRebuild();
        glutMainLoopEvent();
        SimulationLoop();
        if (csv) WriteCsvRow(csv, frame, shell.test);
        if (!recordPath.empty()) AddFrameSteps(&recording);
    }
    for (const KeyPress& press : down) Release(press);

    int status = seekFailed ? 1 : 0;
    if (csv && (csv == stdout ? fflush(csv) != 0 || ferror(csv) : fclose(csv) != 0)) {
        fprintf(stderr, "skyrig-headless: could not finish '%s'\n", csvPath.c_str());
        status = 1;
    }
    std::string pngError;
    if (!pngPath.empty() && !SaveWindow(pngPath, &pngError)) {
        fprintf(stderr, "skyrig-headless: could not save '%s': %s\n", pngPath.c_str(),
                pngError.c_str());
        status = 1;
    }
    std::string saveError;
    if (!savePath.empty() && !shell.test->SaveWorld(savePath, &saveError)) {
        fprintf(stderr, "skyrig-headless: could not save the world: %s\n", saveError.c_str());
        status = 1;
    }
    std::string saveAsError;
    if (!options.saveSceneAs.empty() &&
        !ShellSaveSceneAs(options.saveSceneAs, options.saveSceneAsStyle, &saveAsError)) {
        fprintf(stderr, "skyrig-headless: could not save the scene as '%s': %s\n",
                options.saveSceneAs.c_str(), saveAsError.c_str());
        status = 1;
    }
    std::string recordError;
    if (!recordPath.empty() && !SaveRecording(recordPath, recording, &recordError)) {
        fprintf(stderr, "skyrig-headless: could not write the recording: %s\n",
                recordError.c_str());
        status = 1;
    }
    // The running test goes here, and with it any scene read still under way; then the panel
    // and the window, and the leak check while the GL driver is still loaded.
    ShellShutdown();
    return status;
}
