// The picture textures the drawable images (WorldsnapImage_OpenGL) share, and the pictures they
// could not use. A program keeps one in the context it owns and makes it current; without one the
// images use the library's own. Part of the OpenGL image renderer (Worldsnap::imagegl).
#pragma once

#include <GL/gl.h>

#include <map>
#include <string>

// A texture shared by every image that names the same picture file, by whatever path and with
// whichever magnification filter (each image sets its own when it draws): a picture is decoded and
// uploaded once however many records name it. The texture is deleted when its last user lets it
// go, so a later load reads the file again.
struct SharedTexture {
    GLuint id = 0;
    int users = 0;
    float aspect = 1.0f;              // the picture's width / height
    GLint magnification = GL_LINEAR;  // as last set on the texture
};

struct PictureTextureCache {
    // By the picture's real file (PictureFileKey).
    std::map<std::string, SharedTexture> textures;
    // Why each picture file that could not be used was refused, by its real file; each is said
    // once per cache, however many records name it by whatever path.
    std::map<std::string, std::string> refusals;
};

// The cache the images load into and draw from: the one made current, else the library's own.
PictureTextureCache& CurrentPictureTextures();
// Makes `cache` current (null: the library's own). Images hold on to textures of the cache they
// loaded from: change it only while no image holds a texture.
void SetCurrentPictureTextures(PictureTextureCache* cache);
