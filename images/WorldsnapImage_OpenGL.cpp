/*
 * Makes image records drawable with OpenGL by giving each a texture from a shared cache. A texture
 * is keyed by the picture's real file and reference-counted by its users, so records naming one
 * picture share a single upload. AcquireTexture creates or reuses an entry, and UploadPicture
 * decodes the file, or takes a picture decoded ahead of time, and uploads it. ReleaseTexture
 * deletes the texture with its last user. Refusals are recorded per file so each is printed once.
 * The cache is the one made current, or a library-wide fallback. Drawing goes through ImageBatch.
 */
#include "WorldsnapImage_OpenGL.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "DecodedPictures.h"
#include "ImageQuad.h"
#include "PictureFile.h"
#include "PictureTextureCache.h"

namespace {

const WorldsnapImage* orEmptyRecord(const WorldsnapImage* image) {
    // A null record is drawn from a default record, whose empty `file` makes LoadTexture fail with
    // a reason instead of dereferencing null.
    static const WorldsnapImage empty;
    return image ? image : &empty;
}

std::map<std::string, SharedTexture>& SharedTextures() {
    return CurrentPictureTextures().textures;
}

PictureTextureCache* g_currentCache = nullptr;

GLint MagnificationFilter(bool linear) {
    return linear ? GL_LINEAR : GL_NEAREST;
}

std::map<std::string, std::string>& PictureRefusals() {
    return CurrentPictureTextures().refusals;
}

// Uploads a picture, decoded here unless `decoded` holds it; 0, with the reason, when it cannot
// be used.
GLuint UploadPicture(const std::string& path, bool linear, const DecodedPictures* decoded,
                     float* aspect, std::string* reason) {
    PictureData decodedHere;
    const PictureData* found = nullptr;
    // A picture decoded ahead of time is used as it is, refusal included, so a file already
    // refused there is not read again here.
    if (const DecodedPicture* ahead = decoded ? decoded->Find(path) : nullptr) {
        if (ahead->usable)
            found = &ahead->picture;
        else
            *reason = ahead->reason;
    } else if (LoadPictureFile(path, &decodedHere, reason)) {
        found = &decodedHere;
    }
    if (!found) {
        // emplace only inserts a file's first refusal, so the message is printed once per real
        // file however many records name it.
        if (PictureRefusals().emplace(PictureFileKey(path), *reason).second)
            std::fprintf(stderr, "Could not load image file '%s': %s\n", path.c_str(),
                         reason->c_str());
        return 0;
    }
    const PictureData& picture = *found;
    *aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);

    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // A linear minifying filter is needed because the GL default minifying filter uses mipmaps,
    // which are never built here; without it the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MagnificationFilter(linear));
    // The buffer's first row becomes texture row t = 0: a bottom-up bitmap shows upright.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(picture.width),
                 static_cast<GLsizei>(picture.height), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.rgba.data());
    return id;
}

GLuint AcquireTexture(const std::string& path, bool linear, const DecodedPictures* decoded,
                      float* aspect, std::string* reason) {
    const std::string key = PictureFileKey(path);
    // operator[] creates the entry when it is missing. An entry with no users is always new, since
    // an entry whose last user leaves is erased.
    SharedTexture& shared = SharedTextures()[key];
    if (shared.users == 0) {
        // The first user's filter is recorded; later users with another filter switch it through
        // UsePictureFilter when they draw.
        shared.id = UploadPicture(path, linear, decoded, &shared.aspect, reason);
        shared.magnification = MagnificationFilter(linear);
    }
    if (shared.id == 0) {
        // A failed upload leaves no entry behind, so a later load tries the file again. `reason`
        // is only filled on this path, when the upload happened here.
        SharedTextures().erase(key);
        return 0;
    }
    ++shared.users;
    *aspect = shared.aspect;
    return shared.id;
}

void ReleaseTexture(GLuint id) {
    auto& textures = SharedTextures();
    // This is a linear search by id. An id held by no entry is ignored.
    for (auto it = textures.begin(); it != textures.end(); ++it) {
        if (it->second.id != id) continue;
        if (--it->second.users == 0) {
            glDeleteTextures(1, &id);
            // The erase invalidates `it`; the return right after keeps the loop from using it.
            textures.erase(it);
        }
        return;
    }
}

}  // namespace

PictureTextureCache& CurrentPictureTextures() {
    // For programs that keep no cache of their own (tools, tests of the images alone).
    static PictureTextureCache libraryCache;
    // The fallback cache lives for the whole program, so images of tools or tests need no setup.
    return g_currentCache ? *g_currentCache : libraryCache;
}

void SetCurrentPictureTextures(PictureTextureCache* cache) {
    g_currentCache = cache;
}

// Changing a texture's state every frame is costly for the GL, and most pictures are drawn one
// way only: the filter is set only when it differs from the one last set.
void UsePictureFilter(GLuint texture, bool linear) {
    const GLint wanted = MagnificationFilter(linear);
    for (auto& entry : SharedTextures()) {
        if (entry.second.id != texture) continue;
        if (entry.second.magnification != wanted) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted);
            entry.second.magnification = wanted;
        }
        return;
    }
}

bool checkFileExtension(std::string fileName, std::string extension) {
    // A name no longer than the extension is refused, so ".bmp" alone is false; "a.bmp" compares
    // its last four bytes.
    if (fileName.size() <= extension.size()) return false;
    return fileName.compare(fileName.size() - extension.size(), extension.size(), extension) == 0;
}

WorldsnapImage_OpenGL::WorldsnapImage_OpenGL(const WorldsnapImage* image)
    : WorldsnapImage_OpenGL(image, std::string()) {}

WorldsnapImage_OpenGL::WorldsnapImage_OpenGL(const WorldsnapImage* image,
                                             const std::string& imageFolder)
    : WorldsnapImage(orEmptyRecord(image)), textureId(0), folder(imageFolder) {
    LoadTexture(nullptr);
}

WorldsnapImage_OpenGL::WorldsnapImage_OpenGL(const WorldsnapImage* image,
                                             const std::string& imageFolder,
                                             const DecodedPictures& decoded)
    : WorldsnapImage(orEmptyRecord(image)), textureId(0), folder(imageFolder) {
    LoadTexture(&decoded);
}

WorldsnapImage_OpenGL::~WorldsnapImage_OpenGL() {
    if (textureId != 0) ReleaseTexture(textureId);
}

bool WorldsnapImage_OpenGL::loadImage() {
    return LoadTexture(nullptr);
}

bool WorldsnapImage_OpenGL::LoadTexture(const DecodedPictures* decoded) {
    // The old texture is released first, so a failed reload holds nothing and the count stays
    // correct.
    if (textureId != 0) {
        ReleaseTexture(textureId);
        textureId = 0;
    }
    loadError.clear();
    if (file.empty()) {
        loadError = "the record names no picture file";
        return false;
    }
    float aspect = 1.0f;
    // A filter value of 1 means linear magnification; any other value means nearest.
    textureId =
        AcquireTexture(PathInFolder(folder, file), filter == 1, decoded, &aspect, &loadError);
    // A record without a mesh of its own is drawn as a quad (this drawable copy only).
    if (textureId != 0 && !HasOwnMesh(*this)) MakeQuadMesh(*this, aspect);
    return textureId != 0;
}

int SharedTextureCount() {
    // Counts the entries of the current cache only.
    return static_cast<int>(SharedTextures().size());
}

// The three drawing calls go through ImageBatch, the path every picture of a frame takes.

void WorldsnapImage_OpenGL::render() {
    GLfloat colour[4];
    // The current GL colour is read so the batch modulates the texture with it, as a direct draw
    // would.
    glGetFloatv(GL_CURRENT_COLOR, colour);
    ImageBatch batch;
    batch.Add(*this, colour);
    batch.Draw();
}

void WorldsnapImage_OpenGL::renderUsingArrays() {
    ImageBatch batch;
    batch.AddMeshAsIs(*this);
    batch.DrawGeometry();
}

void WorldsnapImage_OpenGL::renderUsingCorners() {
    // Corners all at the origin would draw nothing.
    if (!CornersSet(*this)) return;
    // The quad is built in a temporary record so this image's own mesh is left as it is. The
    // record's arrays are freed when the function returns.
    WorldsnapImage quad;
    for (int i = 0; i < 4; ++i) quad.corners[i] = corners[i];
    quad.flip = flip;
    MakeQuadMesh(quad, 1.0f);
    ImageBatch batch;
    batch.AddMeshAsIs(quad);
    batch.DrawGeometry();
}
