#include "ScenePlayer.h"

#include <GL/gl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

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

ScenePlayer::ScenePlayer(const std::string& path) : m_path(path), m_folder(FolderOf(path)) {
    Load(true);
    m_nextLook = std::chrono::steady_clock::now() + k_watchPeriod;
}

ScenePlayer::~ScenePlayer() = default;

bool ScenePlayer::Load(bool initial) {
    // Taken before the read: a change made while reading is seen at the next look.
    const FileSignature signature = SignatureOf(m_path);
    auto registry = std::make_unique<Worldsnap>(false);
    std::string error;
    b2World* loaded = registry->readFromFile(m_path.c_str(), error);
    m_loadedSignature = signature;
    m_seenSignature = signature;
    m_report.clear();
    if (!loaded) {
        const char* what = initial ? "Could not load scene file."
                                   : "Could not reload the scene file; the running world stays.";
        fprintf(stderr, "%s\n%s\n", what, error.c_str());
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

    // Nothing of the old world may be used once it is gone.
    m_pictures.clear();
    m_pictureBodies.clear();
    m_mouseJoint = nullptr;
    m_bomb = nullptr;
    m_bombSpawning = false;
    m_pointCount = 0;
    delete m_world;
    m_world = loaded;
    m_world->SetDestructionListener(&m_destructionListener);
    m_world->SetContactListener(this);
    m_world->SetDebugDraw(&m_debugDraw);
    m_originShift.SetZero();

    // The mouse joint needs a static body: the scene's first one that takes part in the step,
    // so that a snapshot does not gain an empty body; a new one only when the scene has none.
    m_groundBody = nullptr;
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_staticBody && body->IsEnabled()) m_groundBody = body;
    if (!m_groundBody) {
        b2BodyDef groundDef;
        m_groundBody = m_world->CreateBody(&groundDef);
    }

    std::vector<WorldsnapImage*> records;
    registry->getAllImages(records);
    for (const WorldsnapImage* record : records) {
        auto picture = std::make_unique<WorldsnapImage_OpenGL>(record, m_folder);
        if (picture->textureId == 0) continue;  // reported by the renderer; left out
        if (picture->body) m_pictureBodies.push_back(picture->body);
        m_pictures.push_back(std::move(picture));
    }
    std::sort(m_pictureBodies.begin(), m_pictureBodies.end());
    m_registry = std::move(registry);
    m_loaded = true;
    return true;
}

bool ScenePlayer::ReloadIfChanged() {
    const FileSignature now = SignatureOf(m_path);
    if (now == m_loadedSignature) {
        m_seenSignature = now;
        return false;
    }
    // An editor may be writing the file right now: wait until it has stopped changing.
    if (now != m_seenSignature) {
        m_seenSignature = now;
        return false;
    }
    if (!now.exists) return false;
    const bool loaded = Load(false);
    if (loaded) ++m_reloads;
    return loaded;
}

void ScenePlayer::Step(Settings* settings) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= m_nextLook) {
        m_nextLook = now + k_watchPeriod;
        ReloadIfChanged();
    }

    StepWorld(settings);
    if (settings->drawPictures) DrawPictures();
    // With Shapes on, the world's own drawing shows these bodies already.
    if (!settings->drawShapes) DrawBodiesWithoutPictures(!settings->drawPictures);
    DrawDebugLayer(settings);
    DrawTextLines(m_report);
    DrawOverlay(settings);
}

void ScenePlayer::DrawPictures() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto& picture : m_pictures) {
        glColor4f(1.0f, 1.0f, 1.0f, picture->opacity);
        if (picture->body) {
            picture->render();
        } else {
            glPushMatrix();
            glTranslatef(-m_originShift.x, -m_originShift.y, 0.0f);
            picture->render();
            glPopMatrix();
        }
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void ScenePlayer::DrawBodiesWithoutPictures(bool all) {
    for (const b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
        if (!all && std::binary_search(m_pictureBodies.begin(), m_pictureBodies.end(), body))
            continue;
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
    return SaveWorldSnapshot(*m_registry, m_world, m_folder,
                             std::filesystem::path(m_path).stem().string(), savedPath, error);
}
