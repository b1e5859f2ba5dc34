/*
 * Gathers image meshes into one shared vertex and index array on the CPU. Each mesh is placed by
 * its pose, dropped if it misses the view, and meshes in a row with the same texture and filter
 * are grouped into runs. Draw or DrawGeometry then issues one draw call per run and clears the
 * batch. The view is read from the GL matrices at the first mesh added after Clear, so the
 * matrices must be set before adding.
 */
#include <algorithm>
#include <cmath>

#include "ImageMesh.h"
#include "ImageQuad.h"
#include "PlaneToClip.h"
#include "WorldsnapImage_OpenGL.h"

void ImageBatch::Add(const WorldsnapImage_OpenGL& image, const float colour[4],
                     const b2Vec2& offset) {
    // The record's opacity scales the caller's colour, as render() does.
    const float scaled[4] = {colour[0], colour[1], colour[2], colour[3] * image.opacity};
    // An image without a body is placed as stored, moved only by offset.
    if (!image.body) {
        AddMesh(image, image.textureId, scaled, 1.0f, 0.0f, 1.0f, offset);
        return;
    }
    const float angle = image.body->GetAngle();
    // The body's pose rotates the mesh about the body's origin, then moves it to the body's
    // position plus offset.
    AddMesh(image, image.textureId, scaled, cosf(angle), sinf(angle), 1.0f,
            image.body->GetPosition() + offset);
}

void ImageBatch::AddPosed(const WorldsnapImage_OpenGL& image, const float colour[4],
                          const b2Vec2& position, float angle) {
    const float scaled[4] = {colour[0], colour[1], colour[2], colour[3] * image.opacity};
    AddMesh(image, image.textureId, scaled, cosf(angle), sinf(angle), 1.0f, position);
}

// Unlike Add and AddPosed, the colour is used as given, without the record's opacity.
void ImageBatch::AddPlaced(const WorldsnapImage_OpenGL& image, const float colour[4],
                           const b2Vec2& position, float scale) {
    AddMesh(image, image.textureId, colour, 1.0f, 0.0f, scale, position);
}

void ImageBatch::AddMeshAsIs(const WorldsnapImage& mesh) {
    // The colour is not drawn: DrawGeometry leaves colour to the caller.
    const float unused[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    AddMesh(mesh, 0, unused, 1.0f, 0.0f, 1.0f, b2Vec2(0.0f, 0.0f));
}

// Projects the box's four corners to clip space and tests their bounds against the view square,
// widened to 1.01.
bool ImageBatch::InView(const b2Vec2& lower, const b2Vec2& upper) {
    if (!m_viewCaptured) {
        m_toClip = CurrentPlaneToClip();
        m_viewCaptured = true;
    }
    const PlaneToClip& m = m_toClip;
    // The starting values lie beyond the edge, so a corner that leaves one unchanged cannot change
    // the test's answer.
    float x0 = 2.0f, x1 = -2.0f, y0 = 2.0f, y1 = -2.0f;
    for (const b2Vec2& corner :
         {lower, upper, b2Vec2(lower.x, upper.y), b2Vec2(upper.x, lower.y)}) {
        const float x = m.xx * corner.x + m.xy * corner.y + m.xw;
        const float y = m.yx * corner.x + m.yy * corner.y + m.yw;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // A little beyond the edges: a pixel at the border is drawn however the bounds round.
    const float edge = 1.01f;
    return x1 >= -edge && x0 <= edge && y1 >= -edge && y0 <= edge;
}

void ImageBatch::AddMesh(const WorldsnapImage& image, GLuint texture, const float colour[4],
                         float c, float s, float scale, const b2Vec2& position) {
    // A mesh with a missing array or an index past its points is skipped whole.
    if (!MeshDrawable(image)) return;
    const size_t first = m_vertices.size();
    b2Vec2 lower(FLT_MAX, FLT_MAX), upper(-FLT_MAX, -FLT_MAX);
    for (int32_t i = 0; i < image.numPoints; ++i) {
        // Scaled, then rotated by cosine c and sine s, then moved. The point (1, 0) at 90 degrees
        // (c 0, s 1) and position (2, 3) lands at (2, 4).
        const float px = scale * image.points[2 * i], py = scale * image.points[2 * i + 1];
        const b2Vec2 p(c * px - s * py + position.x, s * px + c * py + position.y);
        lower = b2Min(lower, p);
        upper = b2Max(upper, p);
        m_vertices.push_back({p.x, p.y, image.uvCoords[2 * i], image.uvCoords[2 * i + 1], colour[0],
                              colour[1], colour[2], colour[3]});
    }
    // The bounds come from the placed points, so the vertices are added first and taken back by
    // the resize when the mesh is out of view.
    if (!InView(lower, upper)) {
        m_vertices.resize(first);
        return;
    }
    const bool linear = image.filter == 1;
    // A new run starts only when the texture or the filter differs from the last run's.
    // Alternating textures therefore cost one draw call per mesh.
    if (m_runs.empty() || m_runs.back().texture != texture || m_runs.back().linear != linear)
        m_runs.push_back({texture, linear, m_indices.size(), 0});
    for (int32_t i = 0; i < image.numIndices; ++i)
        m_indices.push_back(static_cast<GLuint>(first + image.indices[i]));
    m_runs.back().count += static_cast<size_t>(image.numIndices);
}

void ImageBatch::UseArrays(bool withColour) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const GLsizei stride = sizeof(Vertex);
    // These pointers point into m_vertices and hold only until it next grows, so arrays are set
    // just before drawing.
    glVertexPointer(2, GL_FLOAT, stride, &m_vertices.data()->x);
    glTexCoordPointer(2, GL_FLOAT, stride, &m_vertices.data()->u);
    if (!withColour) return;
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, stride, &m_vertices.data()->r);
}

void ImageBatch::DrawRun(const Run& run) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                   m_indices.data() + run.firstIndex);
    ++m_lastDrawCalls;
}

// The captured view is forgotten too, so the next batch reads the matrices again.
void ImageBatch::Clear() {
    m_vertices.clear();
    m_indices.clear();
    m_runs.clear();
    m_viewCaptured = false;
}

void ImageBatch::Draw() {
    m_lastDrawCalls = 0;
    glEnable(GL_BLEND);
    if (!m_runs.empty()) {
        // Saved so the colour array, the pointers and the colour the arrays change do not carry
        // over into the caller's drawing.
        glPushAttrib(GL_CURRENT_BIT);
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        UseArrays(true);
        for (const Run& run : m_runs) {
            // Without a texture the mesh is drawn in its colour alone, as render() draws it.
            if (run.texture != 0)
                glEnable(GL_TEXTURE_2D);
            else
                glDisable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, run.texture);
            if (run.texture != 0) UsePictureFilter(run.texture, run.linear);
            DrawRun(run);
        }
        glPopClientAttrib();
        glPopAttrib();
    }
    // Texturing is left off after Draw, whatever the last run used; blending stays on.
    glDisable(GL_TEXTURE_2D);
    Clear();
}

// Draws positions and texture coordinates only, leaving colour and texture to the caller. The
// arrays are switched off by hand, since no state was saved.
void ImageBatch::DrawGeometry() {
    m_lastDrawCalls = 0;
    if (!m_runs.empty()) {
        UseArrays(false);
        for (const Run& run : m_runs) DrawRun(run);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    Clear();
}
