// The drawable form of an image overlay: a copy of the record that loads its picture file into an
// OpenGL texture and draws its triangle mesh with it, moved and turned with the attached body.
// Every operation that calls OpenGL needs the window's GL context to be current. Link the
// renderer (CMake Worldsnap::imagegl, pkg-config worldsnap-imagegl).
//
// Make one from each record a scene read gave (the record stays with its owner) once the context
// is current, call render() every frame, and delete it while the context is still current. A
// picture that cannot be used leaves the image without a texture, with the reason in loadError.
#pragma once

#include <GL/gl.h>

#include <string>
#include <vector>

#include "PictureFile.h"
#include "PlaneToClip.h"
#include "WorldsnapImage.h"

class DecodedPictures;

class WorldsnapImage_OpenGL : public WorldsnapImage {
public:
    // Copies the record (mesh arrays deep-copied, body shared) and loads the texture once; an
    // image whose picture fails to load is still made and draws untextured.
    explicit WorldsnapImage_OpenGL(const WorldsnapImage* image);
    // The same, with a relative `file` taken from `folder` (the scene's folder) instead of the
    // current one.
    WorldsnapImage_OpenGL(const WorldsnapImage* image, const std::string& folder);
    // The same, taking the picture from `decoded` when it was decoded there (away from the GL
    // thread) rather than decoding it here.
    WorldsnapImage_OpenGL(const WorldsnapImage* image, const std::string& folder,
                          const DecodedPictures& decoded);
    // Deletes the texture it holds.
    ~WorldsnapImage_OpenGL() override;
    // The texture belongs to one object only.
    WorldsnapImage_OpenGL(const WorldsnapImage_OpenGL&) = delete;
    WorldsnapImage_OpenGL& operator=(const WorldsnapImage_OpenGL&) = delete;

    // (Re)creates the texture from `file`, a bitmap, PNG or JPEG picture whatever its name says
    // (see PictureFile.h); a record without a mesh of its own gets the quad of ImageQuad.h. A
    // picture that cannot be used is reported once on stderr with the reason, which also stays
    // in loadError. Images that name the same picture file (by any path that leads to it, with
    // any filter) share one texture, decoded and uploaded once; it is deleted with its last user.
    // Any texture held before is let go first, so a failed reload leaves none. True when the
    // image has a texture.
    bool loadImage() override;
    // Draws the mesh with the texture in the body's frame, magnified as this image's filter says,
    // in the current colour with its alpha scaled by `opacity`. Afterwards the matrix stack, the
    // colour and the client arrays are as before, texturing is disabled and blending is enabled.
    void render() override;
    // Only the indexed draw of the mesh from client-side arrays; texture, matrix, colour and
    // blending are the caller's. Leaves the vertex and texture-coordinate arrays disabled.
    void renderUsingArrays();
    // The four corners as one textured triangle fan, mirrored when `flip` is set.
    void renderUsingCorners();

    GLuint textureId;       // 0 while no texture is held
    std::string folder;     // where a relative `file` is found; empty: the current folder
    std::string loadError;  // why the last load gave no texture; empty when it did

private:
    bool LoadTexture(const DecodedPictures* decoded);
};

// Draws many image records with few calls: the records in the order added, each run of
// consecutive records that share a texture with one draw call (a thousand crates with one
// picture cost one call). Records whose bounding box misses the view are left out. The meshes
// are placed on the CPU, so an image may change or go once it has been added.
// Sets the magnification filter of a picture texture (bound by the caller) as an image with that
// filter draws it; the texture is shared by every filter, so each draw says which it needs.
void UsePictureFilter(GLuint texture, bool linear);

class ImageBatch {
public:
    // The record as render() draws it (on its body, or where it is when it has none), moved by
    // `offset`, in the colour (r, g, b, a) that modulates its texture, its alpha scaled by the
    // record's opacity. A mesh that render() would not draw is left out.
    void Add(const WorldsnapImage_OpenGL& image, const float colour[4],
             const b2Vec2& offset = b2Vec2(0.0f, 0.0f));
    // A record on a body drawn as if its body stood at `position`, turned by `angle` (where the
    // body was at another moment: a recorded step of the run).
    void AddPosed(const WorldsnapImage_OpenGL& image, const float colour[4], const b2Vec2& position,
                  float angle);
    // The record's mesh scaled by `scale` about its origin and moved to `position`, its body
    // ignored (the demo's smoke).
    void AddPlaced(const WorldsnapImage_OpenGL& image, const float colour[4],
                   const b2Vec2& position, float scale);
    // The record's mesh as it stands, in the current model-view, for DrawGeometry.
    void AddMeshAsIs(const WorldsnapImage& mesh);
    // Draws what was added through the current projection and empties the batch. Blending is
    // enabled (its function is the caller's), texturing disabled; the current colour, matrices
    // and client arrays are as before.
    void Draw();
    // Draws only the triangles of what was added (positions and texture coordinates) and
    // empties the batch; texture, colour and blending are the caller's. Leaves the vertex and
    // texture-coordinate arrays disabled.
    void DrawGeometry();

    // Draw calls the last Draw made.
    int LastDrawCalls() const { return m_lastDrawCalls; }

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    // Records that share a texture but not a magnification filter are drawn apart.
    struct Run {
        GLuint texture;
        bool linear;
        size_t firstIndex, count;
    };
    void AddMesh(const WorldsnapImage& image, GLuint texture, const float colour[4], float c,
                 float s, float scale, const b2Vec2& position);
    bool InView(const b2Vec2& lower, const b2Vec2& upper);
    void UseArrays(bool withColour);
    void DrawRun(const Run& run);
    void Clear();

    bool m_viewCaptured = false;
    PlaneToClip m_toClip = {};  // world to clip, read at the first Add
    std::vector<Vertex> m_vertices;
    std::vector<GLuint> m_indices;
    std::vector<Run> m_runs;
    int m_lastDrawCalls = 0;
};

// Number of picture textures alive (each shared by every image that names its file).
int SharedTextureCount();

// True when fileName is longer than extension and ends with it, byte for byte (case matters).
bool checkFileExtension(std::string fileName, std::string extension);
