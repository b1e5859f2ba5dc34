// A run of a scene player (or the demo) driven through the test's own input paths without a
// window: a drag, a bomb and a Body window edit before step 100, more commands after it, the
// world's state kept after every step. The recording tests replay it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FileText.h"
#include "RecordingFile.h"
#include "RunStart.h"
#include "ScenePlayer.h"
#include "SkyrigPlatform.h"
#include "WorldBits.h"

inline std::string SourcePath(const std::string& relative) {
    return std::string(getenv("SKYRIG_SOURCE_DIR")) + "/" + relative;
}

inline Test* MakePlayer(const char* file) {
    return new ScenePlayer(file);
}

// The demo in the project's assets folder (the factory's file names its scene there).
inline Test* MakeDemo(const char* file) {
    (void)file;
    SkyrigPlatform::SetFolder(SourcePath("assets"));
    return new SkyrigPlatform;
}

struct RecordedRun {
    RunStart start;
    RecordingFile recording;
    // WorldBits after each step; states[s - 1] after step s.
    std::vector<std::vector<uint32_t>> states;
    std::string testKind;
    // The world after the last step as a snapshot writes it.
    std::string finalWorld;
};

// The first dynamic body in file order that is enabled.
inline b2Body* FirstDynamicBody(b2World* world) {
    for (b2Body* b : BodiesInFileOrder(world))
        if (b->GetType() == b2_dynamicBody && b->IsEnabled()) return b;
    return nullptr;
}

// Plays `make(path)` for `steps` frames, giving the commands as the shell's input would.
// `logBudget` (bytes), when given, bounds the run's command log.
inline RecordedRun RecordRun(ReplayTestFactory make, const std::string& path, int64_t steps,
                             const std::string& testKind = "scene", size_t logBudget = 0) {
    RecordedRun run;
    run.testKind = testKind;
    std::unique_ptr<Test> made;
    {
        ScenePlayer::WorldOnlyScope worldOnly;
        made.reset(make(path.c_str()));
    }
    auto* player = dynamic_cast<ScenePlayer*>(made.get());
    if (logBudget) player->SetCommandLogBudget(logBudget);
    // Started as a row chosen after another ran: its rate and a switch the world changes.
    Settings settings;
    settings.hz = 50.0f;
    settings.enableSleep = 0;
    player->TakeWorldSwitches(&settings);
    player->ChooseStartSettings(&settings);
    b2Body* dragged = nullptr;
    b2Vec2 grip;
    for (int64_t step = 0; step < steps; ++step) {
        if (step == 10 && (dragged = FirstDynamicBody(player->World()))) {
            grip = dragged->GetWorldCenter();
            player->MouseDown(grip);
        }
        if (step > 10 && step <= 30 && dragged)
            player->MouseMove(grip + b2Vec2(0.2f * float(step - 10), 0.1f * float(step - 10)));
        if (step == 31 && dragged) player->MouseUp(grip);
        if (step == 40) player->LaunchBomb(b2Vec2(-5.0f, 30.0f), b2Vec2(10.0f, -20.0f));
        if (step == 60 && dragged) {
            Command spin = BodyCommand(CommandKind::BodyAngularVelocity, player->World(), dragged);
            spin.value = 3.0f;
            player->Submit(spin, &settings);
        }
        if (step == 150) {
            Command hertz = SettingsCommand(CommandKind::Hertz, 0);
            hertz.value = 30.0f;
            player->Submit(hertz, &settings);
        }
        if (step == 200) player->LaunchBomb(b2Vec2(5.0f, 25.0f), b2Vec2(-8.0f, -10.0f));
        player->ApplyQueued();
        player->BeginOverlay();
        player->StepWithoutDrawing(&settings);
        run.states.push_back(WorldBits(player->World()));
        run.recording.AddStep(player->World());
    }
    std::string error;
    player->WorldText(&run.finalWorld, &error);
    const CommandLog& log = player->Commands();
    run.start.scenePath = path;
    run.start.sceneText = ReadText(path);
    run.start.settings = log.start;
    run.start.commands = log.Entries();
    run.start.canReplay = log.CanReplay();
    run.recording.start = run.start;
    run.recording.testKind = testKind;
    return run;
}
