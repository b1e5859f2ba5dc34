#include "TimelineBranch.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "RecordingFile.h"
#include "SceneEdit.h"
#include "ScenePlayer.h"
#include "ShellModules.h"
#include "ShellParts.h"
#include "ShellRecording.h"
#include "Timeline.h"

namespace skyrig {

namespace {

// The table row's factory of a test built in code, for ReplayRun's file-taking shape. One replay
// runs at a time.
std::atomic<TestCreateFcn> g_codeFactory{nullptr};

Test* MakeFromCode(const char* file) {
    (void)file;
    const TestCreateFcn make = g_codeFactory.load();
    return make ? make() : nullptr;
}

// How a replay makes the running row's test: its file factory, or its code factory.
ReplayTestFactory RowFactory() {
    const TestEntry& entry = *Shell().entry;
    if (entry.fileFactory) return entry.fileFactory;
    g_codeFactory = entry.factory;
    return MakeFromCode;
}

// The recorded steps up to the one rebuilt, copied for the worker: the ring goes on changing on
// the frame's thread while it runs.
struct ExpectedSteps {
    std::vector<RecordedStep> steps;
    std::vector<RecordedBody> bodies;  // each step's records, one after another
    std::vector<size_t> starts;
};

ExpectedSteps CopySteps(const StepRing& ring, size_t last) {
    ExpectedSteps copy;
    for (size_t i = 0; i <= last; ++i) {
        const RecordedStep& step = ring.StepAt(i);
        copy.steps.push_back(step);
        copy.starts.push_back(copy.bodies.size());
        for (uint32_t b = 0; b < step.bodyCount; ++b) copy.bodies.push_back(ring.BodyOf(step, b));
    }
    return copy;
}

// Compares each replayed step the recording holds, every field of every body bit for bit.
StepCheck CheckAgainst(std::shared_ptr<const ExpectedSteps> expected) {
    return [expected](int64_t step, Test& test) -> std::string {
        const std::vector<RecordedStep>& steps = expected->steps;
        auto at = std::lower_bound(
            steps.begin(), steps.end(), step,
            [](const RecordedStep& s, int64_t wanted) { return s.worldSteps < wanted; });
        // A paused frame's step, or one before the recording's start, was not recorded.
        if (at == steps.end() || at->worldSteps != step) return std::string();
        const size_t index = size_t(at - steps.begin());
        const std::vector<b2Body*> bodies = BodiesInFileOrder(test.World());
        const std::string where = "step " + std::to_string(step) + ": ";
        if (bodies.size() != at->bodyCount)
            return where + std::to_string(bodies.size()) + " bodies, the recording holds " +
                   std::to_string(at->bodyCount);
        for (size_t i = 0; i < bodies.size(); ++i) {
            const RecordedBody& r = expected->bodies[expected->starts[index] + i];
            const b2Body* b = bodies[i];
            const float now[k_checkFields] = {
                b->GetPosition().x,       b->GetPosition().y,       b->GetAngle(),
                b->GetLinearVelocity().x, b->GetLinearVelocity().y, b->GetAngularVelocity()};
            const float then[k_checkFields] = {r.x, r.y, r.angle, r.vx, r.vy, r.omega};
            for (int f = 0; f < k_checkFields; ++f)
                if (std::memcmp(&now[f], &then[f], sizeof(float)) != 0)
                    return where + "body " + BodyLabel(test, int(i)) + " " + CheckFieldName(f);
        }
        return std::string();
    };
}

// The text the running test read its world from at an AdoptRead: the author's text when the
// scene has edits, else the file's as it is now.
std::string AdoptedText() {
    const authoring::SceneDocument* document = LoadedRowDocument();
    if (document && (ShellEditing() || document->Modified())) return document->Text();
    std::ifstream in(Shell().test->SceneFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountAdoptReads(const std::vector<LoggedCommand>& commands) {
    int count = 0;
    for (const LoggedCommand& entry : commands)
        if (entry.command.kind == CommandKind::AdoptRead) ++count;
    return count;
}

// The switches that say how the world steps come from the replay; how it is drawn stays the
// user's.
Settings SteppingFrom(const Settings& replayed, const Settings& shown) {
    Settings settings = shown;
    settings.hz = replayed.hz;
    settings.velocityIterations = replayed.velocityIterations;
    settings.positionIterations = replayed.positionIterations;
    settings.enableWarmStarting = replayed.enableWarmStarting;
    settings.enableContinuous = replayed.enableContinuous;
    settings.enableSubStepping = replayed.enableSubStepping;
    settings.enableSleep = replayed.enableSleep;
    settings.pause = replayed.pause;
    settings.singleStep = 0;
    return settings;
}

// A replayed test in the running one's place: its pictures shown, no press carried over, Edit
// mode's gate and start given to it; the log read so far is all of its log, and the live world
// is shown.
void PutReplayedTestInPlace(std::unique_ptr<Test> fresh) {
    ShellState& s = Shell();
    if (auto* player = dynamic_cast<ScenePlayer*>(fresh.get())) player->ShowPictures();
    s.leftPressWaiting = false;
    delete s.test;
    s.test = fresh.release();
    EditTestContinues();
    Timeline().logSeen = s.test->Commands().Entries().size();
    TimelineLeavePast();
}

// The replayed test takes the running one's place, live from the step it was rebuilt at.
void TakeReplayedTest(std::unique_ptr<Test> fresh, size_t index) {
    ShellState& s = Shell();
    TimelineState& t = Timeline();
    const int selected =
        s.test && s.test->Selected() ? BodyIndex(s.test->World(), s.test->Selected()) : -1;
    t.ring.DropAfter(index);
    t.ring.AdoptIds(*fresh->World(), t.ring.Newest());
    t.adoptedTexts.resize(size_t(CountAdoptReads(fresh->Commands().Entries())));
    PutReplayedTestInPlace(std::move(fresh));
    const std::vector<b2Body*> bodies = BodiesInFileOrder(s.test->World());
    if (selected >= 0 && size_t(selected) < bodies.size()) s.test->Select(bodies[selected]);
}

}  // namespace

BranchJob::~BranchJob() {
    cancel = true;
    if (outcome.valid()) outcome.wait();
}

RunStart TimelineRunStart() {
    const ShellState& s = Shell();
    const TimelineState& t = Timeline();
    RunStart start;
    if (!s.test) return start;
    start.scenePath = s.test->SceneFile();
    start.sceneText = t.startText;
    const CommandLog& log = s.test->Commands();
    start.settings = log.start;
    start.commands = log.Entries();
    start.adoptedTexts = t.adoptedTexts;
    start.canReplay = log.CanReplay();
    return start;
}

void TimelineNoteAdoptedReads() {
    TimelineState& t = Timeline();
    const Test* test = Shell().test;
    if (!test) return;
    const std::vector<LoggedCommand>& entries = test->Commands().Entries();
    for (; t.logSeen < entries.size(); ++t.logSeen)
        if (entries[t.logSeen].command.kind == CommandKind::AdoptRead)
            t.adoptedTexts.push_back(AdoptedText());
}

void TimelineRunFromHere(bool snapshot) {
    ShellState& s = Shell();
    TimelineState& t = Timeline();
    const RecordedStep* step = TimelineShownStep();
    if (!s.test || !step || t.branch) return;
    if (s.test->SceneFile().empty()) {
        ShellNotice(std::string(snapshot ? "No snapshot" : "Cannot run from here") +
                    ": the test is not played from a scene file");
        return;
    }
    TimelineNoteAdoptedReads();
    auto job = std::make_unique<BranchJob>();
    job->index = t.shown;
    job->untilStep = step->worldSteps;
    job->forSnapshot = snapshot;
    auto expected = std::make_shared<const ExpectedSteps>(CopySteps(t.ring, t.shown));
    const ReplayTestFactory make = RowFactory();
    BranchJob* running = job.get();
    job->outcome =
        std::async(std::launch::async, [start = TimelineRunStart(), make, running, expected] {
            return ReplayRun(start, make, running->untilStep, CheckAgainst(expected),
                             [running](int64_t done, int64_t) {
                                 running->done = done;
                                 return !running->cancel.load();
                             });
        });
    t.branch = std::move(job);
    t.playing = 0;
}

bool TimelineBranching() {
    return Timeline().branch != nullptr;
}

float TimelineBranchProgress() {
    const BranchJob* job = Timeline().branch.get();
    if (!job || job->untilStep <= 0) return 0.0f;
    return float(double(job->done.load()) / double(job->untilStep));
}

void TimelineCancelBranch() {
    if (Timeline().branch) Timeline().branch->cancel = true;
}

void TimelineTakeBranch() {
    TimelineState& t = Timeline();
    if (!t.branch ||
        t.branch->outcome.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    std::unique_ptr<BranchJob> job = std::move(t.branch);
    ReplayOutcome outcome = job->outcome.get();
    if (outcome.cancelled) {
        ShellNotice("Run from here cancelled");
    } else if (!outcome.error.empty()) {
        ShellNotice("Cannot run from here: " + outcome.error);
    } else if (!outcome.difference.empty()) {
        // Never silent: the world stays as it was and the message names where the replay parted.
        t.branchMessage = "The replay differs from the recording at " + outcome.difference;
        ShellNotice(t.branchMessage);
    } else if (job->forSnapshot && outcome.test) {
        std::string saved, error;
        if (outcome.test->SaveSnapshot(&saved, &error))
            ShellNotice("Snapshot of step " + std::to_string(job->untilStep) + " saved as " +
                        saved);
        else
            ShellNotice("No snapshot: " + error);
    } else if (!outcome.test || t.ring.Find(job->untilStep) < 0) {
        ShellNotice("Cannot run from here: the recording no longer holds step " +
                    std::to_string(job->untilStep));
    } else {
        Shell().settings = SteppingFrom(outcome.settings, Shell().settings);
        TakeReplayedTest(std::move(outcome.test), size_t(t.ring.Find(job->untilStep)));
        t.branchMessage.clear();
        ShellNotice("Running from step " + std::to_string(job->untilStep));
    }
}

RunStart ShellRunStart() {
    TimelineNoteAdoptedReads();
    return TimelineRunStart();
}

bool ShellOpenRecording(const RecordingFile& recording, std::string* error) {
    ShellState& s = Shell();
    TimelineState& t = Timeline();
    if (!s.test || !s.entry) {
        *error = "there is no test to open it in";
        return false;
    }
    const ReplayTestFactory make = RowFactory();
    // Every replayed step that moved the world goes on the timeline as the run recorded it.
    StepRing ring;
    ring.SetBudgetBytes(t.ring.BudgetBytes());
    const StepCheck matches = RecordingCheck(recording);
    int32_t moved = 0;
    const StepCheck checkAndRecord = [&](int64_t step, Test& test) {
        const std::string difference = matches(step, test);
        if (difference.empty() && test.StepCount() != moved) {
            moved = test.StepCount();
            ring.Record(*test.World(), step);
        }
        return difference;
    };
    ReplayOutcome outcome = ReplayRun(recording.start, make, recording.steps, checkAndRecord);
    if (!outcome.error.empty() || !outcome.test) {
        *error = outcome.error.empty() ? "it could not be replayed" : outcome.error;
        return false;
    }
    if (!outcome.difference.empty()) {
        *error = "the replay differs from the recording at " + outcome.difference;
        return false;
    }
    s.settings = SteppingFrom(outcome.settings, s.settings);
    PutReplayedTestInPlace(std::move(outcome.test));
    t.branch.reset();
    t.branchMessage.clear();
    t.ring = std::move(ring);
    t.startText = recording.start.sceneText;
    t.adoptedTexts = recording.start.adoptedTexts;
    // Opened to be looked through: the run waits at its last step (a logged pause, so that the
    // run goes on replaying exactly).
    if (!s.settings.pause) ShellSubmit(Command{CommandKind::Pause});
    return true;
}

bool ShellRebuildingPast() {
    return TimelineBranching();
}

void ShellWaitForRebuild() {
    TimelineState& t = Timeline();
    if (t.branch && t.branch->outcome.valid()) t.branch->outcome.wait();
}

}  // namespace skyrig
