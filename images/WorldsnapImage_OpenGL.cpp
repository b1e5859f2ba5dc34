#include "WorldsnapImage_OpenGL.h"

#include <cstdint>
#include <cstdio>

#include "Bitmap.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

const WorldsnapImage* orEmptyRecord(const WorldsnapImage* image) {
    static const WorldsnapImage empty;
    return image ? image : &empty;
}

}  // namespace

bool checkFileExtension(std::string fileName, std::string extension) {
    if (fileName.size() <= extension.size()) return false;
    return fileName.compare(fileName.size() - extension.size(), extension.size(), extension) == 0;
}

std::string PathInFolder(const std::string& folder, const std::string& file) {
    if (folder.empty() || file.empty() || file[0] == '/') return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

WorldsnapImage_OpenGL::WorldsnapImage_OpenGL(const WorldsnapImage* image)
    : WorldsnapImage_OpenGL(image, std::string()) {}

WorldsnapImage_OpenGL::WorldsnapImage_OpenGL(const WorldsnapImage* image,
                                             const std::string& imageFolder)
    : WorldsnapImage(orEmptyRecord(image)), textureId(0), folder(imageFolder) {
    WorldsnapImage_OpenGL::loadImage();
}

WorldsnapImage_OpenGL::~WorldsnapImage_OpenGL() {
    if (textureId != 0) glDeleteTextures(1, &textureId);
}

bool WorldsnapImage_OpenGL::loadImage() {
    if (textureId != 0) {
        glDeleteTextures(1, &textureId);
        textureId = 0;
    }
    if (!checkFileExtension(file, ".bmp") && !checkFileExtension(file, ".BMP")) return false;

    CBitmap bitmap;
    const std::string path = PathInFolder(folder, file);
    if (!bitmap.Load(path.c_str())) {
        std::printf("Could not load image file '%s'\n", path.c_str());
        return false;
    }

    const std::size_t pixelBytes = std::size_t{bitmap.Width()} * bitmap.Height() * 4;
    const BitmapBuffer rgba = BitmapBuffer::allocate(pixelBytes);
    if (pixelBytes > 0 && !rgba) return false;  // out of memory: no texture
    bitmap.CopyPixels(rgba.data(), 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);

    glGenTextures(1, &textureId);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter == 1 ? GL_LINEAR : GL_NEAREST);
    // The buffer's first row becomes texture row t = 0: a bottom-up bitmap shows upright.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(bitmap.Width()),
                 static_cast<GLsizei>(bitmap.Height()), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

void WorldsnapImage_OpenGL::render() {
    // Without a texture the mesh is drawn in the current colour.
    if (textureId != 0) glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, textureId);

    glPushMatrix();
    if (body) {
        const b2Vec2 position = body->GetPosition();
        glTranslatef(position.x, position.y, 0.0f);
        glRotatef(body->GetAngle() * kDegreesPerRadian, 0.0f, 0.0f, 1.0f);
    }
    // The caller's client-array state comes back exactly as it was.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    renderUsingArrays();
    glPopClientAttrib();
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

void WorldsnapImage_OpenGL::renderUsingArrays() {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, uvCoords);
    glVertexPointer(2, GL_FLOAT, 0, points);

    // A mesh from a file may be empty or inconsistent; drawing it would read outside the
    // arrays, so such a mesh draws nothing.
    bool drawable = numIndices > 0 && numPoints > 0 && indices && points && uvCoords;
    for (int32_t i = 0; drawable && i < numIndices; ++i) {
        drawable = indices[i] < numPoints;
    }
    if (drawable) glDrawElements(GL_TRIANGLES, numIndices, GL_UNSIGNED_SHORT, indices);

    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void WorldsnapImage_OpenGL::renderUsingCorners() {
    const float u0 = flip ? 1.0f : 0.0f;
    const float u1 = flip ? 0.0f : 1.0f;
    glBegin(GL_TRIANGLE_FAN);
    glTexCoord2f(u0, 0.0f);
    glVertex2f(corners[0].x, corners[0].y);
    glTexCoord2f(u1, 0.0f);
    glVertex2f(corners[1].x, corners[1].y);
    glTexCoord2f(u1, 1.0f);
    glVertex2f(corners[2].x, corners[2].y);
    glTexCoord2f(u0, 1.0f);
    glVertex2f(corners[3].x, corners[3].y);
    glEnd();
}
