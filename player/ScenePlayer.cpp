#include "ScenePlayer.h"

#include <GL/gl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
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

b2World* ReadSceneFile(Worldsnap& registry, const std::string& path, std::string& error) {
    return registry.readFromFile(path.c_str(), error);
}

}  // namespace

bool FileSignature::operator==(const FileSignature& other) const {
    return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs &&
           inode == other.inode;
}

FileSignature SignatureOf(const std::string& path) {
    FileSignature signature;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return signature;
    signature.exists = true;
    signature.size = static_cast<long long>(st.st_size);
    signature.modifiedNs =
        static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    signature.inode = static_cast<unsigned long long>(st.st_ino);
    return signature;
}

ScenePlayer::ScenePlayer(const std::string& path) : ScenePlayer(path, SceneReportStyle{}) {
    ReadFirst();
}

ScenePlayer::ScenePlayer(const std::string& path, const SceneReportStyle& style)
    : m_path(path),
      m_folder(FolderOf(path)),
      m_style(style),
      m_clock(SteadyNow),
      m_reader(ReadSceneFile) {}

// A read under way is waited for (its future does so as it goes): it holds only copies, and its
// world goes with it.
ScenePlayer::~ScenePlayer() = default;

void ScenePlayer::ReadFirst() {
    Load(true);
    m_nextLook = m_clock() + k_watchPeriod;
}

void ScenePlayer::SetSceneReader(SceneReader reader) {
    m_reader = reader ? std::move(reader) : SceneReader(ReadSceneFile);
}

bool ScenePlayer::WaitForRead(std::chrono::milliseconds timeout) const {
    return !m_pending.valid() || m_pending.wait_for(timeout) == std::future_status::ready;
}

void ScenePlayer::SetClock(Clock clock) {
    m_clock = clock ? std::move(clock) : Clock(SteadyNow);
    m_nextLook = m_clock() + k_watchPeriod;
}

std::vector<FileSignature> ScenePlayer::Signatures() const {
    std::vector<FileSignature> signatures{SignatureOf(m_path)};
    for (const std::string& path : m_picturePaths) signatures.push_back(SignatureOf(path));
    return signatures;
}

void ScenePlayer::RememberSignatures(const FileSignature& scene) {
    m_loadedSignature = Signatures();
    m_loadedSignature[0] = scene;
    m_seenSignature = m_loadedSignature;
}

ScenePlayer::ReadResult ScenePlayer::ReadScene(const SceneReader& reader, const std::string& path) {
    ReadResult read;
    // Taken before the read: a change made while reading is seen at the next look.
    read.signature = SignatureOf(path);
    read.registry = std::make_shared<Worldsnap>(false);
    read.world.reset(reader(*read.registry, path, read.error));
    if (read.world) {
        std::vector<WorldsnapImage*> records;
        read.registry->getAllImages(records);
        for (const WorldsnapImage* record : records)
            if (!record->file.empty())
                read.pictures.Decode(PathInFolder(FolderOf(path), record->file));
    }
    return read;
}

bool ScenePlayer::Load(bool initial) {
    return Adopt(ReadScene(m_reader, m_path), initial);
}

bool ScenePlayer::Adopt(ReadResult read, bool initial) {
    const FileSignature& signature = read.signature;
    std::shared_ptr<Worldsnap>& registry = read.registry;
    std::unique_ptr<b2World>& loaded = read.world;
    const std::string& error = read.error;
    m_report.clear();
    if (!loaded) {
        // The pictures of the running world stay under watch.
        RememberSignatures(signature);
        const std::string what = initial
                                     ? m_style.failureHeadline
                                     : "Could not reload the scene file; the running world stays.";
        if (initial && m_style.headlineOnStdout) {
            printf("%s\n", what.c_str());
            fflush(stdout);
            fprintf(stderr, "%s\n", error.c_str());
        } else {
            fprintf(stderr, "%s\n%s\n", what.c_str(), error.c_str());
        }
        m_report = ReadFailureLines(what, error);
        return false;
    }
    const std::vector<std::string>& warnings = registry->getReadWarnings();
    for (const std::string& warning : warnings) fprintf(stderr, "%s\n", warning.c_str());
    if (!warnings.empty())
        m_report.push_back(ReadWarningsLine(warnings.size(), FileNameOf(m_path)));

    // The selection follows its body's name into the new world.
    const std::string selectedName =
        m_selected && m_registry ? m_registry->getBodyName(m_selected) : std::string();
    m_selected = selectedName.empty() ? nullptr : registry->getBodyByName(selectedName);

    // The pictures show bodies of the old world: they go first.
    m_pictures.clear();
    m_pictureBodies.clear();
    // The mouse joint needs a static body; when the scene has none, the world lends one, which a
    // snapshot must not write.
    const int32 sceneBodies = loaded->GetBodyCount();
    AdoptWorld(std::move(loaded), registry);
    if (m_world->GetBodyCount() > sceneBodies) registry->setUnwrittenBody(m_groundBody);
    m_originShift.SetZero();

    std::vector<WorldsnapImage*> records;
    registry->getAllImages(records);
    m_picturePaths.clear();
    for (const WorldsnapImage* record : records)
        if (!record->file.empty()) m_picturePaths.push_back(PathInFolder(m_folder, record->file));
    RememberSignatures(signature);
    std::set<std::string> refusedFiles;
    for (const WorldsnapImage* record : records) {
        auto picture = std::make_unique<WorldsnapImage_OpenGL>(record, m_folder, read.pictures);
        if (picture->textureId == 0) {
            // Reported on stderr by the renderer; the window says it once per real file, by the
            // first name a record gives it.
            const std::string key = PictureFileKey(PathInFolder(m_folder, record->file));
            if (refusedFiles.insert(key).second)
                m_report.push_back("Picture '" + record->file +
                                   "' not drawn: " + picture->loadError);
            continue;
        }
        if (picture->body) m_pictureBodies.push_back(picture->body);
        m_pictures.push_back(std::move(picture));
    }
    std::sort(m_pictureBodies.begin(), m_pictureBodies.end());
    m_registry = std::move(registry);
    m_loaded = true;
    SceneRead(*m_registry);
    return true;
}

bool ScenePlayer::ReloadIfChanged() {
    if (TakeEndedRead()) return true;
    return !ReadPending() && LookForChange() && ReloadNow();
}

bool ScenePlayer::LookForChange() {
    const std::vector<FileSignature> now = Signatures();
    if (now[0].exists && m_fileRemoved) {
        m_fileRemoved = false;
        m_notice.clear();
    }
    if (now == m_loadedSignature) {
        m_seenSignature = now;
        return false;
    }
    // An editor may be writing the file right now: wait until it has stopped changing.
    if (now != m_seenSignature) {
        m_seenSignature = now;
        return false;
    }
    if (!now[0].exists) {
        m_fileRemoved = true;
        m_notice = FileNameOf(m_path) + " was removed; the running world stays";
        m_noticeUntil = TimePoint::max();
        return false;
    }
    return true;
}

bool ScenePlayer::ReloadNow() {
    return Reloaded(Load(false));
}

bool ScenePlayer::Reloaded(bool read) {
    if (!read) {
        // The report says why; a "Reading" notice has had its time.
        if (!m_fileRemoved) m_notice.clear();
        return false;
    }
    ++m_reloads;
    m_notice = "Reloaded " + FileNameOf(m_path);
    m_noticeUntil = m_clock() + std::chrono::seconds(2);
    return true;
}

void ScenePlayer::Reload() {
    StartRead();
}

void ScenePlayer::StartRead() {
    if (ReadPending()) {
        m_readAgain = true;
        return;
    }
    // The task gets its own copies: it may outlive a frame, and runs while the frame draws.
    m_pending = std::async(std::launch::async, ReadScene, m_reader, m_path);
    m_notice = "Reading " + FileNameOf(m_path) + " ...";
    m_noticeUntil = TimePoint::max();
}

bool ScenePlayer::TakeEndedRead() {
    if (!ReadPending() || m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    const bool read = Reloaded(Adopt(m_pending.get(), false));
    if (m_readAgain) {
        m_readAgain = false;
        StartRead();
    }
    return read;
}

std::string ScenePlayer::Notice() const {
    return m_clock() < m_noticeUntil ? m_notice : std::string();
}

void ScenePlayer::WatchFile() {
    TakeEndedRead();
    if (ReadPending()) return;
    const TimePoint now = m_clock();
    if (now < m_nextLook) return;
    m_nextLook = now + k_watchPeriod;
    if (LookForChange()) StartRead();
}

void ScenePlayer::Step(Settings* settings) {
    WatchFile();
    GuardedStep(settings);
    if (settings->drawPictures) DrawPictures();
    // With Shapes on, the world's own drawing shows these bodies already.
    if (!settings->drawShapes) DrawBodiesWithoutPictures(!settings->drawPictures);
    DrawDebugLayer(settings);
    DrawReport();
    DrawOverlay(settings);
}

void ScenePlayer::DrawReport() {
    std::vector<std::string> lines = m_report;
    const std::string notice = Notice();
    if (!notice.empty()) lines.push_back(notice);
    DrawTextLines(lines);
}

const WorldsnapImage_OpenGL* ScenePlayer::PictureNamed(const std::string& name) const {
    for (const Picture& picture : m_pictures)
        if (picture->name == name) return picture.get();
    return nullptr;
}

std::vector<const WorldsnapImage_OpenGL*> ScenePlayer::PicturesNamed(
    const std::string& name) const {
    std::vector<const WorldsnapImage_OpenGL*> named;
    for (const Picture& picture : m_pictures)
        if (picture->name == name) named.push_back(picture.get());
    return named;
}

bool ScenePlayer::HasPicture(const b2Body* body) const {
    return std::binary_search(m_pictureBodies.begin(), m_pictureBodies.end(), body);
}

void ScenePlayer::GuardedStep(Settings* settings) {
    const int32 stepsBefore = m_stepCount;
    m_guard.BeforeStep(*m_world);
    StepWorld(settings);
    if (m_stepCount == stepsBefore) return;
    const std::vector<std::string> notices =
        m_guard.AfterStep(*m_world, m_stepCount, m_loaded ? m_registry.get() : nullptr);
    if (notices.empty()) return;
    // Paused, so that the author sees the moment and can save a snapshot of it.
    settings->pause = 1;
    for (const std::string& notice : notices) {
        fprintf(stderr, "%s\n", notice.c_str());
        if (m_report.size() < k_maxGuardLines)
            for (const std::string& line : WrapLines(notice, k_overlayColumns, 2))
                m_report.push_back(line);
    }
}

void ScenePlayer::DrawPictures(const std::function<bool(const WorldsnapImage_OpenGL&)>& which) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Pictures without a body stay where the scene put them when the origin moves.
    ImageBatch batch;
    for (const auto& picture : m_pictures) {
        if (which && !which(*picture)) continue;
        // The picture's own opacity scales this colour as it is drawn.
        b2Color colour(1.0f, 1.0f, 1.0f, 1.0f);
        if (!PictureColour(*picture, &colour)) continue;
        const float rgba[4] = {colour.r, colour.g, colour.b, colour.a};
        batch.Add(*picture, rgba, picture->body ? b2Vec2(0.0f, 0.0f) : -m_originShift);
    }
    batch.Draw();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void ScenePlayer::DrawBodiesWithoutPictures(bool all) {
    for (const b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
        if (!all && HasPicture(body)) continue;
        DrawBodyShapes(m_debugDraw, *body);
    }
}

void ScenePlayer::ChooseStartSettings(Settings* settings) {
    if (m_pictures.empty()) return;
    settings->drawShapes = 0;
    settings->drawJoints = 0;
}

void ScenePlayer::ShiftOrigin(const b2Vec2& newOrigin) {
    Test::ShiftOrigin(newOrigin);
    m_originShift += newOrigin;
}

std::string ScenePlayer::BodyName(b2Body* body) const {
    return m_registry ? m_registry->getBodyName(body) : std::string();
}

std::string ScenePlayer::JointName(b2Joint* joint) const {
    return m_registry ? m_registry->getJointName(joint) : std::string();
}

bool ScenePlayer::SaveSnapshot(std::string* savedPath, std::string* error) {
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
    return m_registry->writeToFile(m_world.get(), path.c_str(), error);
}
