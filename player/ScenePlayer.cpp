/*
 * Runs a scene read from a file, as a Test subclass. It reads the file (directly at construction,
 * later in the background through SceneLoader) and adopts the read world with its registry and
 * pictures. It watches the scene and picture files through FileWatch and each step draws pictures,
 * bodies, reports and timed notices. A finished background read is not adopted directly but
 * submitted as an AdoptRead command, so a replay adopts it at the same step. WorldOnlyScope sets
 * thread-local flags that constructors on the same thread copy. Saving needs a world that was read
 * from the scene.
 */
#include "ScenePlayer.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include "Snapshot.h"
#include "TextLines.h"
#include "Worldsnap.h"
#include "WorldsnapImage_OpenGL.h"

namespace {

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

std::string FileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

ScenePlayer::TimePoint SteadyNow() {
    return std::chrono::steady_clock::now();
}

// Read by the constructor, so a WorldOnlyScope on the same thread decides how players built inside
// it behave. A player keeps its copies after the scope ends.
thread_local bool t_worldOnly = false;
thread_local bool t_readNoFile = false;

}  // namespace

ScenePlayer::WorldOnlyScope::WorldOnlyScope(bool readNoFile)
    : m_previous(t_worldOnly), m_previousReadNoFile(t_readNoFile) {
    t_worldOnly = true;
    t_readNoFile = readNoFile;
}

ScenePlayer::WorldOnlyScope::~WorldOnlyScope() {
    t_worldOnly = m_previous;
    t_readNoFile = m_previousReadNoFile;
}

ScenePlayer::ScenePlayer(const std::string& path) : ScenePlayer(path, SceneReportStyle{}) {
    // Only this constructor reads the file; the one taking a style leaves ReadFirst to its caller.
    ReadFirst();
}

ScenePlayer::ScenePlayer(const std::string& path, const SceneReportStyle& style)
    : m_path(path),
      m_folder(FolderOf(path)),
      m_worldOnly(t_worldOnly),
      m_readNoFile(t_readNoFile),
      m_style(style),
      m_clock(SteadyNow),
      m_watch(path),
      m_loader(path) {}

// A read under way is waited for by the loader: it holds only copies, and its world goes with it.
ScenePlayer::~ScenePlayer() = default;

void ScenePlayer::ReadFirst() {
    // With readNoFile nothing is read, but the watch period still starts from now.
    if (!m_readNoFile) Load(true);
    m_nextLook = m_clock() + k_watchPeriod;
}

void ScenePlayer::SetSceneReader(SceneReader reader) {
    m_loader.SetReader(std::move(reader));
}

bool ScenePlayer::WaitForRead(std::chrono::milliseconds timeout) const {
    return m_loader.Wait(timeout);
}

void ScenePlayer::SetClock(Clock clock) {
    // An empty clock falls back to the steady clock, and the next look is rescheduled on the new
    // clock's time.
    m_clock = clock ? std::move(clock) : Clock(SteadyNow);
    m_nextLook = m_clock() + k_watchPeriod;
}

bool ScenePlayer::Load(bool initial) {
    return Adopt(m_loader.ReadNow(), initial);
}

bool ScenePlayer::Adopt(LoadedScene read, bool initial) {
    // The author's text is no version of the file: a change of the file stays to be seen.
    if (m_readsText)
        read.signature = m_fileAsRead;
    else
        m_fileAsRead = read.signature;
    // The report is rebuilt on every read, failed or not.
    m_report.clear();
    if (!read.world) {
        // The pictures of the running world stay under watch.
        m_watch.ReadFailed(read.signature);
        // The first read uses the style's headline; a failed reload says the running world
        // continues.
        const std::string what = initial
                                     ? m_style.failureHeadline
                                     : "Could not reload the scene file; the running world stays.";
        m_readError = read.error;
        // A replay's player says nothing itself: the replay reports why it could not go on.
        if (!m_readNoFile && initial && m_style.headlineOnStdout) {
            // The headline is flushed to stdout before the error goes to stderr.
            printf("%s\n", what.c_str());
            fflush(stdout);
            fprintf(stderr, "%s\n", read.error.c_str());
        } else if (!m_readNoFile) {
            // Any other failure of a player that reads its file prints headline and error together
            // on stderr.
            fprintf(stderr, "%s\n%s\n", what.c_str(), read.error.c_str());
        }
        m_report = ReadFailureLines(what, read.error);
        return false;
    }
    std::shared_ptr<Worldsnap>& registry = read.registry;
    m_readError.clear();
    const std::vector<std::string>& warnings = registry->getReadWarnings();
    // Every warning is printed on stderr, while the report gets one summary line with their count.
    if (!m_readNoFile)
        for (const std::string& warning : warnings) fprintf(stderr, "%s\n", warning.c_str());
    if (!warnings.empty())
        m_report.push_back(ReadWarningsLine(warnings.size(), FileNameOf(m_path)));

    // The selection follows its body's name into the new world.
    const std::string selectedName =
        m_selected && m_registry ? m_registry->getBodyName(m_selected) : std::string();
    // An unnamed selection is dropped; otherwise the body of the same name is looked up in the new
    // registry.
    m_selected = selectedName.empty() ? nullptr : registry->getBodyByName(selectedName);

    // The pictures show bodies of the old world: they go first.
    m_pictures.Clear();
    // The mouse joint needs a static body; when the scene has none, the world lends one, which a
    // snapshot must not write.
    const int32 sceneBodies = read.world->GetBodyCount();
    AdoptWorld(std::move(read.world), registry);
    // Bodies were counted before AdoptWorld, so a larger count afterwards means m_groundBody was
    // added.
    if (m_world->GetBodyCount() > sceneBodies) registry->setUnwrittenBody(m_groundBody);

    // The watch takes the new picture paths and the scene signature taken before the read.
    m_watch.Read(read.signature, std::move(read.picturePaths));
    // In world-only mode pictures are neither uploaded nor reported; ShowPictures does that later.
    if (!m_worldOnly)
        for (std::string& refusal : m_pictures.Upload(*registry, m_folder, read.pictures))
            m_report.push_back(std::move(refusal));
    // Kept only after Upload, which reads it through the local reference.
    m_registry = std::move(registry);
    m_loaded = true;
    SceneRead(*m_registry);
    return true;
}

void ScenePlayer::ShowPictures() {
    // Only a world-only player has pictures to add; a second call does nothing because the flag is
    // cleared.
    if (!m_worldOnly) return;
    m_worldOnly = false;
    // With no scene adopted yet, clearing the flag is all; a later Adopt uploads the pictures
    // itself.
    if (!m_registry) return;
    // Nothing decoded beforehand: each picture is decoded as it is uploaded.
    for (std::string& refusal : m_pictures.Upload(*m_registry, m_folder, DecodedPictures()))
        m_report.push_back(std::move(refusal));
    SceneRead(*m_registry);
}

bool ScenePlayer::ReloadIfChanged() {
    // A finished background read is handled before the files are looked at.
    if (TakeEndedRead()) return true;
    // With no read ended, the command reads the file now.
    if (ReadPending() || !LookForChange()) return false;
    // When reloading is not allowed, the current file is taken as read so the same change is not
    // reported again.
    if (!ReloadAllowed()) {
        TakeFileAsRead();
        return false;
    }
    // Submit returns an error text; empty means the read was adopted.
    return Submit(Command{CommandKind::AdoptRead}, nullptr).empty();
}

void ScenePlayer::ReadSceneFrom(std::shared_ptr<const std::string> text) {
    // While text is set, Adopt keeps the last file signature instead of the read's, so edits to
    // the file stay to be noticed. Null text goes back to reading the file.
    m_readsText = text != nullptr;
    if (!text) {
        m_loader.SetReader(nullptr);
        return;
    }
    m_loader.SetReader([text](Worldsnap& registry, const std::string&, std::string& error) {
        return registry.readFromString(*text, error);
    });
}

std::string ScenePlayer::AdoptRead() {
    std::optional<LoadedScene> read = std::move(m_readToAdopt);
    // Moving out of an optional leaves it engaged, so it is reset to keep a later AdoptRead from
    // reusing the moved-from read.
    m_readToAdopt.reset();
    if (!read && m_readsText) {
        // The author's text: no reload to announce.
        if (!Adopt(m_loader.ReadNow(), false)) return "the scene could not be built";
        return {};
    }
    // Without a stored read, such as a command from ReloadIfChanged or from a replay, the file is
    // read synchronously here.
    if (!read) read = m_loader.ReadNow();
    if (!Reloaded(Adopt(std::move(*read), false))) return "the scene file could not be read again";
    return {};
}

bool ScenePlayer::LookForChange() {
    const bool wasRemoved = m_watch.SceneRemoved();
    const FileChange change = m_watch.Look();
    // A scene that reappears clears the removal notice.
    if (wasRemoved && !m_watch.SceneRemoved()) m_notice.clear();
    if (change == FileChange::Removed) {
        m_notice = FileNameOf(m_path) + " was removed; the running world stays";
        // The removal notice has no end time; it lasts until cleared.
        m_noticeUntil = TimePoint::max();
    }
    // Settling counts as no change; a reload follows only once the signatures hold still across
    // two looks.
    return change == FileChange::Changed;
}

bool ScenePlayer::Reloaded(bool read) {
    if (!read) {
        // The report says why; a "Reading" notice has had its time.
        if (!m_watch.SceneRemoved()) m_notice.clear();
        return false;
    }
    ++m_reloads;
    m_notice = "Reloaded " + FileNameOf(m_path);
    // Shown for two seconds on the player's own clock.
    m_noticeUntil = m_clock() + std::chrono::seconds(2);
    return true;
}

void ScenePlayer::Reload() {
    // A replay reads when the log's AdoptRead says so.
    if (!Replaying()) StartRead();
}

void ScenePlayer::StartRead() {
    // Start returns false while a read is pending; it then only asks for another read, and the
    // notice stays as it is.
    if (m_loader.Start()) {
        m_notice = "Reading " + FileNameOf(m_path) + " ...";
        m_noticeUntil = TimePoint::max();
    }
}

bool ScenePlayer::TakeEndedRead() {
    std::optional<LoadedScene> ended = m_loader.TakeEnded();
    if (!ended) return false;
    // Adopted through the log, at the step the command records.
    m_readToAdopt = std::move(ended);
    const bool read = Submit(Command{CommandKind::AdoptRead}, nullptr).empty();
    // A read asked for during the last one starts only after that one is adopted, so reads never
    // overlap.
    if (m_loader.StartAskedRead()) {
        m_notice = "Reading " + FileNameOf(m_path) + " ...";
        m_noticeUntil = TimePoint::max();
    }
    return read;
}

std::string ScenePlayer::Notice() const {
    // A notice past its time reads as empty without being cleared.
    return m_clock() < m_noticeUntil ? m_notice : std::string();
}

void ScenePlayer::WatchFile() {
    // A replay takes reads only from its log.
    if (Replaying()) return;
    TakeEndedRead();
    // While a read runs the files are not looked at; its result is adopted first.
    if (ReadPending()) return;
    const TimePoint now = m_clock();
    // The files are looked at once per k_watchPeriod, whatever the frame rate.
    if (now < m_nextLook) return;
    m_nextLook = now + k_watchPeriod;
    if (!LookForChange()) return;
    if (ReloadAllowed())
        StartRead();
    else
        TakeFileAsRead();
}

void ScenePlayer::TakeFileAsRead() {
    // Takes the file's current state as read while keeping the picture paths as they were.
    m_fileAsRead = SignatureOf(m_path);
    m_watch.Read(m_fileAsRead, m_watch.PicturePaths());
}

bool ScenePlayer::Animating(const Settings& settings) const {
    B2_NOT_USED(settings);
    // Frames keep coming while a read runs or a timed notice shows; a notice with no end time does
    // not keep them coming by itself.
    return ReadPending() || (m_noticeUntil != TimePoint::max() && m_clock() < m_noticeUntil);
}

bool ScenePlayer::LookForChanges() {
    if (Replaying()) return false;
    const int reloads = m_reloads;
    const bool pending = ReadPending();
    const std::string notice = Notice();
    WatchFile();
    // True when anything shown could differ: a reload, a read starting or ending, or a change of
    // notice text.
    return m_reloads != reloads || ReadPending() != pending || Notice() != notice;
}

void ScenePlayer::Step(Settings* settings) {
    // The step clears singleStep, so the running flag is read once, here.
    const bool running = !settings->pause || settings->singleStep;
    WatchFile();
    BeforeStep(*settings, running);
    GuardedStep(settings);
    AfterStep(*settings, running);
    // Pictures go first so bodies without pictures, the debug layer and the text are drawn above
    // them.
    DrawPictureLayer(*settings, running);
    // With Shapes on, the world's own drawing shows these bodies already.
    if (!settings->drawShapes) DrawBodiesWithoutPictures(!settings->drawPictures);
    DrawDebugLayer(settings);
    DrawTextLines(OverlayLines());
    DrawReport();
    DrawOverlay(settings);
    AfterFrame(*settings);
}

void ScenePlayer::StepWithoutDrawing(Settings* settings) {
    const bool running = !settings->pause || settings->singleStep;
    // The same order as Step with all drawing left out, so stepping, guarding and file watching
    // stay the same.
    WatchFile();
    BeforeStep(*settings, running);
    GuardedStep(settings);
    AfterStep(*settings, running);
    AfterFrame(*settings);
}

void ScenePlayer::DrawPictureLayer(const Settings& settings, bool running) {
    B2_NOT_USED(running);
    if (settings.drawPictures) DrawPictures();
}

void ScenePlayer::DrawReport() {
    std::vector<std::string> lines = m_report;
    const std::string notice = Notice();
    if (!notice.empty()) lines.push_back(notice);
    DrawTextLines(lines);
}

const WorldsnapImage_OpenGL* ScenePlayer::PictureNamed(const std::string& name) const {
    return m_pictures.Named(name);
}

std::vector<const WorldsnapImage_OpenGL*> ScenePlayer::PicturesNamed(
    const std::string& name) const {
    return m_pictures.AllNamed(name);
}

bool ScenePlayer::HasPicture(const b2Body* body) const {
    return m_pictures.OnBody(body);
}

void ScenePlayer::GuardedStep(Settings* settings) {
    const int32 stepsBefore = m_stepCount;
    m_guard.BeforeStep(*m_world);
    StepWorld(settings);
    // A paused world did not advance, so the guard has nothing to check.
    if (m_stepCount == stepsBefore) return;
    const std::vector<std::string> notices =
        m_guard.AfterStep(*m_world, m_stepCount, m_loaded ? m_registry.get() : nullptr);
    if (notices.empty()) return;
    // Paused, so that the author sees the moment and can save a snapshot of it.
    settings->pause = 1;
    for (const std::string& notice : notices) {
        fprintf(stderr, "%s\n", notice.c_str());
        // Every notice goes to stderr, but wrapped lines stop joining the report once it reaches
        // k_maxGuardLines.
        if (m_report.size() < k_maxGuardLines)
            for (const std::string& line : WrapLines(notice, k_overlayColumns, 2))
                m_report.push_back(line);
    }
}

void ScenePlayer::DrawPictures(const std::function<bool(const WorldsnapImage_OpenGL&)>& which) {
    // PictureColour sets each picture's colour and may leave the picture out.
    m_pictures.Draw(which, [this](const WorldsnapImage_OpenGL& picture, b2Color* colour) {
        return PictureColour(picture, colour);
    });
}

void ScenePlayer::DrawPicturesPosed(
    const Settings& settings, const std::function<bool(const b2Body*, b2Transform*)>& posing) {
    // The posing function applies only to pictures on bodies; free pictures are drawn as usual.
    if (!settings.drawPictures) return;
    m_pictures.Draw(
        {},
        [this](const WorldsnapImage_OpenGL& picture, b2Color* colour) {
            return PictureColour(picture, colour);
        },
        posing);
}

void ScenePlayer::DrawBodiesWithoutPictures(bool all) {
    for (const b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
        // With all set every body is drawn; otherwise bodies carrying a picture are left to their
        // picture.
        if (!all && HasPicture(body)) continue;
        DrawBodyShapes(m_debugDraw, *body);
    }
}

void ScenePlayer::ChooseStartSettings(Settings* settings) {
    // A scene with pictures starts with shapes and joints hidden; a scene without pictures keeps
    // the settings.
    if (m_pictures.Empty()) return;
    settings->drawShapes = 0;
    settings->drawJoints = 0;
}

void ScenePlayer::ShiftOrigin(const b2Vec2& newOrigin) {
    Test::ShiftOrigin(newOrigin);
    // Free pictures keep their own shift so they stay aligned with the shifted world.
    m_pictures.ShiftOrigin(newOrigin);
}

std::string ScenePlayer::BodyName(b2Body* body) const {
    return m_registry ? m_registry->getBodyName(body) : std::string();
}

std::string ScenePlayer::JointName(b2Joint* joint) const {
    return m_registry ? m_registry->getJointName(joint) : std::string();
}

bool ScenePlayer::SaveSnapshot(std::string* savedPath, std::string* error) {
    // m_loaded is set only by a successful Adopt, so a player whose reads all failed has nothing
    // of the scene to save.
    if (!m_loaded || !m_registry) {
        *error = "the scene could not be read: there is no world of its own to save";
        return false;
    }
    return SaveWorldSnapshot(*m_registry, m_world.get(), m_folder,
                             std::filesystem::path(m_path).stem().string(), savedPath, error);
}

bool ScenePlayer::SaveWorld(const std::string& path, std::string* error) {
    if (!m_loaded || !m_registry) {
        *error = "the scene could not be read: there is no world of its own to save";
        return false;
    }
    // Writes the live world through the registry that read it, keeping the scene's names.
    return m_registry->writeToFile(m_world.get(), path.c_str(), error);
}

bool ScenePlayer::WorldText(std::string* text, std::string* error) const {
    if (!m_loaded || !m_registry) {
        *error = "the scene could not be read: there is no world of its own to save";
        return false;
    }
    *text = m_registry->writeToString(m_world.get());
    return true;
}
