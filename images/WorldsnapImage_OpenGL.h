// The drawable form of an image overlay: a copy of the record that loads its picture file into an
// OpenGL texture and draws its triangle mesh with it, moved and turned with the attached body.
// Every operation that calls OpenGL needs the window's GL context to be current.
#pragma once

#include <GL/gl.h>

#include <string>

#include "WorldsnapImage.h"

class WorldsnapImage_OpenGL : public WorldsnapImage {
public:
    // Copies the record (mesh arrays deep-copied, body shared) and loads the texture once; an
    // image whose picture fails to load is still made and draws untextured.
    explicit WorldsnapImage_OpenGL(const WorldsnapImage* image);
    // The same, with a relative `file` taken from `folder` (the scene's folder) instead of the
    // current one.
    WorldsnapImage_OpenGL(const WorldsnapImage* image, const std::string& folder);
    // Deletes the texture it holds.
    ~WorldsnapImage_OpenGL() override;
    // The texture belongs to one object only.
    WorldsnapImage_OpenGL(const WorldsnapImage_OpenGL&) = delete;
    WorldsnapImage_OpenGL& operator=(const WorldsnapImage_OpenGL&) = delete;

    // (Re)creates the texture from `file`, which must end in ".bmp" or ".BMP". Images that name
    // the same picture file (by any path that leads to it, with any filter) share one texture,
    // decoded and uploaded once; it is deleted with its last user. Any texture held before is let
    // go first, so a failed reload leaves none. True when the image has a texture.
    bool loadImage() override;
    // Draws the mesh with the texture, magnified as this image's filter says, in the body's frame.
    // Afterwards the matrix stack and the client arrays are as before, texturing is disabled and
    // blending is enabled.
    void render() override;
    // Only the indexed draw of the mesh from client-side arrays; texture, matrix, colour and
    // blending are the caller's. Leaves the vertex and texture-coordinate arrays disabled.
    void renderUsingArrays();
    // The four corners as one textured triangle fan, mirrored when `flip` is set.
    void renderUsingCorners();

    GLuint textureId;    // 0 while no texture is held
    std::string folder;  // where a relative `file` is found; empty: the current folder
};

// Number of picture textures alive (each shared by every image that names its file).
int SharedTextureCount();

// `file` as seen from `folder`: unchanged when absolute or when the folder is empty.
std::string PathInFolder(const std::string& folder, const std::string& file);

// True when fileName is longer than extension and ends with it, byte for byte (case matters).
bool checkFileExtension(std::string fileName, std::string extension);
