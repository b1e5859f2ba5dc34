/*
 * Holds the OpenGL pictures of one loaded scene. Upload starts with Clear, rebuilds a picture for
 * every image record, and keeps only those that got a texture. It collects one refusal line per
 * failing file and a sorted list of the bodies the pictures sit on, so OnBody is a binary search.
 * Draw batches every chosen picture with a colour. Pictures on bodies can be given an optional
 * pose, while pictures without a body are offset by the accumulated origin shift.
 */
#include "PictureSet.h"

#include <GL/gl.h>

#include <algorithm>
#include <set>

#include "DecodedPictures.h"
#include "Worldsnap.h"
#include "WorldsnapImage_OpenGL.h"

PictureSet::PictureSet() = default;
PictureSet::~PictureSet() = default;

void PictureSet::Clear() {
    m_pictures.clear();
    m_bodies.clear();
    m_originShift.SetZero();
}

std::vector<std::string> PictureSet::Upload(Worldsnap& registry, const std::string& folder,
                                            const DecodedPictures& decoded) {
    Clear();
    std::vector<std::string> refusals;
    std::vector<WorldsnapImage*> records;
    registry.getAllImages(records);
    std::set<std::string> refusedFiles;
    for (const WorldsnapImage* record : records) {
        auto picture = std::make_unique<WorldsnapImage_OpenGL>(record, folder, decoded);
        if (picture->textureId == 0) {
            // Refusals are keyed by the file, so several records sharing one unreadable file give
            // a single line.
            const std::string key = PictureFileKey(PathInFolder(folder, record->file));
            if (refusedFiles.insert(key).second)
                refusals.push_back("Picture '" + record->file +
                                   "' not drawn: " + picture->loadError);
            continue;
        }
        if (picture->body) m_bodies.push_back(picture->body);
        m_pictures.push_back(std::move(picture));
    }
    // Sorted so OnBody can binary-search. A body carrying several pictures appears once per
    // picture.
    std::sort(m_bodies.begin(), m_bodies.end());
    return refusals;
}

const WorldsnapImage_OpenGL* PictureSet::Named(const std::string& name) const {
    for (const Picture& picture : m_pictures)
        if (picture->name == name) return picture.get();
    return nullptr;
}

std::vector<const WorldsnapImage_OpenGL*> PictureSet::AllNamed(const std::string& name) const {
    std::vector<const WorldsnapImage_OpenGL*> named;
    for (const Picture& picture : m_pictures)
        if (picture->name == name) named.push_back(picture.get());
    return named;
}

bool PictureSet::OnBody(const b2Body* body) const {
    return std::binary_search(m_bodies.begin(), m_bodies.end(), body);
}

void PictureSet::Draw(const std::function<bool(const WorldsnapImage_OpenGL&)>& which,
                      const Colouring& colouring, const Posing& posing) const {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ImageBatch batch;
    for (const Picture& picture : m_pictures) {
        // An empty selector draws every picture, and a colouring that returns false skips the
        // picture.
        if (which && !which(*picture)) continue;
        // The picture's own opacity scales this colour as it is drawn.
        b2Color colour(1.0f, 1.0f, 1.0f, 1.0f);
        if (colouring && !colouring(*picture, &colour)) continue;
        const float rgba[4] = {colour.r, colour.g, colour.b, colour.a};
        // With a posing function, a picture on a body is drawn only where posing yields a pose;
        // otherwise it is skipped, not drawn at its stored place.
        if (posing && picture->body) {
            b2Transform pose;
            if (posing(picture->body, &pose))
                batch.AddPosed(*picture, rgba, pose.p, pose.q.GetAngle());
            continue;
        }
        // Pictures on bodies get a zero offset, while free pictures are moved back by
        // m_originShift so they stay in place after the world's origin shifts.
        batch.Add(*picture, rgba, picture->body ? b2Vec2(0.0f, 0.0f) : -m_originShift);
    }
    batch.Draw();
    // Leaves the GL colour white for whatever is drawn next.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
