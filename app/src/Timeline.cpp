// The recording of the run, the past it shows and the keys that move through it.
#include "Timeline.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "SceneEdit.h"
#include "ShellModules.h"
#include "ShellParts.h"
#include "Test.h"
#include "TimelineBranch.h"

namespace skyrig {

namespace {

// Recorded bodies in the colours the live world draws them with (awake, as they moved then).
b2Color PastColour(const b2Body& body) {
    if (!body.IsEnabled()) return b2Color(0.5f, 0.5f, 0.3f);
    if (body.GetType() == b2_staticBody) return b2Color(0.5f, 0.9f, 0.5f);
    if (body.GetType() == b2_kinematicBody) return b2Color(0.5f, 0.5f, 0.9f);
    return b2Color(0.9f, 0.7f, 0.7f);
}

const b2Color k_pastSelection(1.0f, 0.85f, 0.2f);

b2Transform RecordedTransform(const RecordedBody& record) {
    return b2Transform(b2Vec2(record.x, record.y), b2Rot(record.angle));
}

// The live bodies by their recording ids: a recorded body is drawn with the fixtures of the live
// body of its id; one that has gone since is not drawn.
std::unordered_map<uint32_t, b2Body*> LiveBodies(b2World& world) {
    std::unordered_map<uint32_t, b2Body*> bodies;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        const uint32_t id = StepRing::IdOf(body);
        if (id != 0) bodies[id] = body;
    }
    return bodies;
}

// The text the run's world was read from: the authored scene's when the run starts from it (it
// has edits, or Edit mode shows it), else the file's as it is now.
std::string RunStartText() {
    const ShellState& s = Shell();
    if (!s.test || s.test->SceneFile().empty()) return std::string();
    const authoring::SceneDocument* document = LoadedRowDocument();
    if (document && (ShellEditing() || document->Modified())) return document->Text();
    std::ifstream in(s.test->SceneFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Paused() {
    return Shell().settings.pause != 0;
}

}  // namespace

TimelineState::TimelineState() = default;
TimelineState::~TimelineState() = default;

TimelineState& Timeline() {
    return CurrentParts().timeline;
}

double TimelineSpeed() {
    const int index = b2Clamp(Timeline().speedIndex, 0, int(std::size(k_timelineSpeeds)) - 1);
    return k_timelineSpeeds[index];
}

void TimelineTestMade() {
    TimelineState& t = Timeline();
    // A replay of the run that has gone is of no use now.
    if (t.branch) t.branch->cancel = true;
    t.branch.reset();
    t.branchMessage.clear();
    t.adoptedTexts.clear();
    t.logSeen = 0;
    t.ring.Clear();
    t.inPast = false;
    t.playing = 0;
    t.startText = RunStartText();
}

void TimelineBeforeFrame() {
    TimelineState& t = Timeline();
    TimelineTakeBranch();
    if (ShellEditing() && t.inPast) TimelineLeavePast();
    if (!t.inPast || t.playing == 0 || t.ring.Empty()) return;
    const double last = double(t.ring.Size() - 1);
    t.position += t.playing * TimelineSpeed();
    if (t.playing > 0 && t.position >= last) {
        // Played to the end: the live world goes on from there.
        TimelineLeavePast();
        return;
    }
    if (t.position <= 0.0) {
        t.position = 0.0;
        t.playing = 0;
    }
    t.shown = size_t(t.position);
}

void TimelineAfterStep(int32_t stepCountBefore) {
    Test* test = Shell().test;
    if (!test) return;
    TimelineNoteAdoptedReads();
    if (test->StepCount() == stepCountBefore) return;
    Timeline().ring.Record(*test->World(), test->WorldSteps());
}

bool TimelineShowingPast() {
    return Timeline().inPast;
}

bool TimelinePlaying() {
    const TimelineState& t = Timeline();
    return t.inPast && t.playing != 0;
}

namespace {

// Enters the past at held step `index`.
void ShowStep(size_t index) {
    TimelineState& t = Timeline();
    // Nothing held from the live world is dragged into the past.
    Test* test = Shell().test;
    if (test && test->MouseJoint()) test->MouseUp(test->MouseWorld());
    t.inPast = true;
    t.shown = index;
    t.position = double(index);
}

}  // namespace

void TimelineSeek(size_t index) {
    TimelineState& t = Timeline();
    if (t.ring.Empty() || ShellEditing()) return;
    index = std::min(index, t.ring.Size() - 1);
    // The newest step is the live world's.
    if (index + 1 == t.ring.Size())
        TimelineLeavePast();
    else
        ShowStep(index);
}

bool TimelineSeekStep(int64_t worldSteps) {
    TimelineState& t = Timeline();
    const long index = t.ring.Find(worldSteps);
    if (index < 0 || ShellEditing()) return false;
    // Asked for by its count of steps, the step is shown even when it is the newest.
    t.playing = 0;
    ShowStep(size_t(index));
    return true;
}

void TimelineLeavePast() {
    TimelineState& t = Timeline();
    t.branchMessage.clear();
    t.inPast = false;
    t.playing = 0;
}

void TimelineStepBy(long steps) {
    TimelineState& t = Timeline();
    if (t.ring.Empty()) return;
    t.playing = 0;
    const long last = long(t.ring.Size()) - 1;
    const long from = t.inPast ? long(t.shown) : last;
    const long to = b2Clamp(from + steps, 0L, last);
    // The newest step is the live world's.
    if (to == last)
        TimelineLeavePast();
    else
        TimelineSeek(size_t(to));
}

const RecordedStep* TimelineShownStep() {
    const TimelineState& t = Timeline();
    if (!t.inPast || t.ring.Empty()) return nullptr;
    return &t.ring.StepAt(std::min(t.shown, t.ring.Size() - 1));
}

const RecordedBody* TimelineShownBody(const b2Body* body) {
    const RecordedStep* step = TimelineShownStep();
    if (!step || !body) return nullptr;
    const uint32_t id = StepRing::IdOf(body);
    return id == 0 ? nullptr : Timeline().ring.FindBody(*step, id);
}

void TimelineSelectAt(const b2Vec2& p) {
    Test* test = Shell().test;
    const RecordedStep* step = TimelineShownStep();
    if (!test || !step) return;
    const std::unordered_map<uint32_t, b2Body*> live = LiveBodies(*test->World());
    b2Body* found = nullptr;
    for (uint32_t i = 0; i < step->bodyCount; ++i) {
        const RecordedBody& record = Timeline().ring.BodyOf(*step, i);
        const auto it = live.find(record.id);
        if (it == live.end()) continue;
        const b2Transform xf = RecordedTransform(record);
        for (const b2Fixture* f = it->second->GetFixtureList(); f; f = f->GetNext()) {
            if (!f->GetShape()->TestPoint(xf, p)) continue;
            if (!found ||
                (found->GetType() != b2_dynamicBody && it->second->GetType() == b2_dynamicBody))
                found = it->second;
        }
    }
    test->Select(found);
}

void TimelineDrawPast() {
    Test* test = Shell().test;
    const RecordedStep* step = TimelineShownStep();
    if (!test || !step) return;
    DebugDraw& draw = test->Draw();
    const std::unordered_map<uint32_t, b2Body*> live = LiveBodies(*test->World());
    // The scene's pictures first, on their bodies where the step had them, as a live frame
    // draws them beneath the shapes; a body with a picture then gets no shape of its own.
    const Settings& settings = Shell().settings;
    test->DrawPicturesPosed(settings, [step](const b2Body* body, b2Transform* pose) {
        const uint32_t id = StepRing::IdOf(body);
        const RecordedBody* record = id == 0 ? nullptr : Timeline().ring.FindBody(*step, id);
        if (!record) return false;
        *pose = RecordedTransform(*record);
        return true;
    });
    const bool picturesShown = settings.drawPictures && !settings.drawShapes;
    const RecordedBody* selected = nullptr;
    for (uint32_t i = 0; i < step->bodyCount; ++i) {
        const RecordedBody& record = Timeline().ring.BodyOf(*step, i);
        const auto it = live.find(record.id);
        if (it == live.end()) continue;
        if (it->second == test->Selected()) selected = &record;
        if (picturesShown && test->HasPicture(it->second)) continue;
        const b2Transform xf = RecordedTransform(record);
        const b2Color colour = PastColour(*it->second);
        for (const b2Fixture* f = it->second->GetFixtureList(); f; f = f->GetNext())
            DrawShape(draw, *f->GetShape(), xf, colour, true);
    }
    draw.Flush();
    if (selected) {
        const b2Transform xf = RecordedTransform(*selected);
        for (const b2Fixture* f = test->Selected()->GetFixtureList(); f; f = f->GetNext())
            DrawShape(draw, *f->GetShape(), xf, k_pastSelection, false);
        draw.Flush();
    }
    const TimelineState& t = Timeline();
    char line[160];
    snprintf(line, sizeof line, "Step %lld of %lld: the past, read-only (END: the live world)",
             static_cast<long long>(step->worldSteps),
             static_cast<long long>(t.ring.Newest().worldSteps));
    std::vector<std::string> lines = {line};
    if (TimelineBranching())
        lines.push_back("Rebuilding this step from the run's log ...");
    else if (!t.branchMessage.empty())
        lines.push_back(t.branchMessage);
    test->DrawTextLines(lines);
}

void TimelineRefuse() {
    ShellNotice("Refused: a past step is shown (END returns to the live world)");
}

bool TimelineKeyboard(unsigned char key) {
    if (ShellEditing()) return false;
    const TimelineState& t = Timeline();
    const bool movable = t.inPast || Paused();
    switch (key) {
        case ',':
        case '<':
            if (!movable) return false;
            TimelineStepBy(key == ',' ? -1 : -10);
            return true;
        case '.':
        case '>':
            if (!movable) return false;
            if (t.inPast) TimelineStepBy(key == '.' ? 1 : 10);
            return true;
        case ' ':
            if (!t.inPast) return false;
            TimelineRefuse();
            return true;
        case 18:  // Ctrl+R (freeglut gives the control character)
            if (!t.inPast) return false;
            TimelineRunFromHere();
            return true;
        default:
            return false;
    }
}

bool TimelineSpecialKey(int key) {
    if (!Timeline().inPast) return false;
    if (key == GLUT_KEY_END) {
        TimelineLeavePast();
        return true;
    }
    // Ctrl with an arrow moves the world's origin.
    const bool arrow =
        key == GLUT_KEY_LEFT || key == GLUT_KEY_RIGHT || key == GLUT_KEY_UP || key == GLUT_KEY_DOWN;
    if (arrow && ShellModifiers() == GLUT_ACTIVE_CTRL) {
        TimelineRefuse();
        return true;
    }
    return false;
}

bool TimelineBarOver(int x, int y) {
    const TimelineState& t = Timeline();
    return t.bar.Contains(float(x), float(y)) || t.plot.Contains(float(x), float(y)) ||
           t.outline.Contains(float(x), float(y));
}

int TimelineBarHeight() {
    const TimelineState& t = Timeline();
    return t.bar.shown ? int(t.bar.y1 - t.bar.y0) : 0;
}

std::string TimelineRecordingLine() {
    const TimelineState& t = Timeline();
    if (t.ring.Empty()) return "Recording: nothing yet";
    const double hz = std::max(1.0f, Shell().settings.hz);
    const size_t bodies = std::max<uint32_t>(1, t.ring.Newest().bodyCount);
    auto clock = [](double seconds) {
        const long whole = long(seconds);
        char text[32];
        snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
        return std::string(text);
    };
    return "Recording: " + clock(double(t.ring.Size()) / hz) + " of " +
           clock(double(t.ring.StepsWithin(bodies)) / hz) + " held";
}

bool ShellSeekStep(int64_t worldSteps) {
    return TimelineSeekStep(worldSteps);
}

int64_t ShellShownStep() {
    const RecordedStep* step = TimelineShownStep();
    return step ? step->worldSteps : -1;
}

bool ShellRecordedSpan(int64_t* first, int64_t* last) {
    const StepRing& ring = Timeline().ring;
    if (ring.Empty()) return false;
    *first = ring.StepAt(0).worldSteps;
    *last = ring.Newest().worldSteps;
    return true;
}

void ShellLeavePast() {
    TimelineLeavePast();
}

void ShellSetRecordingBudget(size_t megabytes) {
    Timeline().ring.SetBudgetBytes(megabytes << 20);
}

}  // namespace skyrig
