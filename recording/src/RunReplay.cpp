#include "RunReplay.h"

#include <memory>
#include <string>
#include <utility>

#include "ScenePlayer.h"

namespace {

int CountAdoptReads(const std::vector<LoggedCommand>& commands) {
    int count = 0;
    for (const LoggedCommand& entry : commands)
        if (entry.command.kind == CommandKind::AdoptRead) ++count;
    return count;
}

// Empty when the log's steps never go back and every AdoptRead has its text.
std::string LogProblem(const RunStart& start) {
    int64_t previous = 0;
    for (size_t i = 0; i < start.commands.size(); ++i) {
        const int64_t step = start.commands[i].step;
        if (step < previous)
            return "command " + std::to_string(i) + " is logged before step " +
                   std::to_string(step) + ", after one logged before step " +
                   std::to_string(previous);
        previous = step;
    }
    const int reads = CountAdoptReads(start.commands);
    if (size_t(reads) != start.adoptedTexts.size())
        return "the log adopts " + std::to_string(reads) + " reads of the scene but " +
               std::to_string(start.adoptedTexts.size()) + " texts were kept";
    return {};
}

ReplayOutcome Failed(std::string error) {
    ReplayOutcome outcome;
    outcome.error = std::move(error);
    return outcome;
}

}  // namespace

std::string BodyLabel(Test& test, int index) {
    const std::vector<b2Body*> bodies = BodiesInFileOrder(test.World());
    if (index >= 0 && size_t(index) < bodies.size()) {
        const std::string name = test.BodyName(bodies[size_t(index)]);
        if (!name.empty()) return "'" + name + "'";
    }
    return "#" + std::to_string(index);
}

ReplayOutcome ReplayRun(const RunStart& start, ReplayTestFactory make, int64_t untilStep,
                        const StepCheck& check, const ReplayProgress& progress) {
    if (!start.canReplay)
        return Failed(
            "the run's log is not whole (it outgrew its memory budget): it cannot "
            "replay the run");
    if (untilStep < 0) return Failed("cannot replay to a step before the start");
    if (!make) return Failed("no way to make the test");
    const std::string problem = LogProblem(start);
    if (!problem.empty()) return Failed("the log cannot replay: " + problem);

    std::unique_ptr<Test> test;
    {
        ScenePlayer::WorldOnlyScope worldOnly(true);
        test.reset(make(start.scenePath.c_str()));
    }
    auto* player = dynamic_cast<ScenePlayer*>(test.get());
    if (!player) return Failed("the test of " + start.scenePath + " does not play a scene file");
    player->SetReplaying(true);

    // The run's world was read from this text: the same text gives the same world.
    player->ReadSceneFrom(std::make_shared<const std::string>(start.sceneText));
    if (!player->AdoptRead().empty())
        return Failed("cannot read the scene the run started from: " + player->ReadError());

    // The run took the world's switches as commands when it was made, and its log holds them:
    // here they are marked taken without a command, so that the replayed test's log is the
    // run's, and the log's commands bring the switches as the run had them.
    ReplayOutcome outcome;
    Settings& settings = outcome.settings;
    settings = start.settings;
    b2World* world = player->World();
    settings.enableSleep = world->GetAllowSleeping() ? 1 : 0;
    settings.enableWarmStarting = world->GetWarmStarting() ? 1 : 0;
    settings.enableContinuous = world->GetContinuousPhysics() ? 1 : 0;
    settings.enableSubStepping = world->GetSubStepping() ? 1 : 0;
    player->TakeWorldSwitches(&settings);
    settings = start.settings;

    size_t next = 0;
    size_t adopted = 0;
    while (player->WorldSteps() < untilStep) {
        const int64_t step = player->WorldSteps();
        for (; next < start.commands.size() && start.commands[next].step == step; ++next) {
            const Command& command = start.commands[next].command;
            if (command.kind == CommandKind::AdoptRead)
                player->ReadSceneFrom(
                    std::make_shared<const std::string>(start.adoptedTexts[adopted++]));
            const std::string refusal = player->Submit(command, &settings);
            if (!refusal.empty())
                return Failed("the log cannot replay: command " + std::to_string(next) +
                              " before step " + std::to_string(step) + " was refused: " + refusal);
        }
        player->ApplyQueued();
        player->BeginOverlay();
        player->StepWithoutDrawing(&settings);
        outcome.steps = player->WorldSteps();
        if (check) {
            outcome.difference = check(outcome.steps, *player);
            if (!outcome.difference.empty()) break;
        }
        if (progress && !progress(outcome.steps, untilStep)) {
            outcome.cancelled = true;
            return outcome;
        }
    }
    // Live from here: later reads take the file, and the file as it is now is the one read, so
    // that the watch reads it again only once it changes.
    player->ReadSceneFrom(nullptr);
    player->TakeFileAsRead();
    player->SetReplaying(false);
    outcome.test = std::move(test);
    return outcome;
}
