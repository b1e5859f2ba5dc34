// The demo's pictures: the loop through the static targets, the backgrounds (the current static
// target's tinted), and the platform's sphere, nozzles, flames and lights.

#include <GL/gl.h>

#include <algorithm>

#include "SkyrigPlatform.h"
#include "SkyrigState.h"
#include "WorldsnapImage_OpenGL.h"

namespace {

// Lets the optional single images (sphere, flames, lights, rotary jets) be drawn without a null
// check at each call; a scene that lacks one leaves its pointer null.
void RenderIfPresent(WorldsnapImage_OpenGL* image) {
    if (image) image->render();
}

}  // namespace

float JetAlpha(float power) {
    return power / m_maxDirectionalPower;
}

void SkyrigPlatform::DrawTargetPathAndBackgrounds() {
    glLineWidth(1.0f);
    // Blending is switched on here and left on, so the alpha of the later flame and light colours
    // takes effect.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(0.125f, 0.125f, 0.125f);
    const size_t count = m_targetBodies.size();
    glBegin(GL_LINES);
    for (size_t i = 0; i < count; ++i) {
        const b2Vec2 from = m_targetBodies[i]->GetPosition();
        // The modulo joins the last target back to the first, closing the path into a loop; with
        // one target the segment runs from it to itself.
        const b2Vec2 to = m_targetBodies[(i + 1) % count]->GetPosition();
        glVertex2f(from.x, from.y);
        glVertex2f(to.x, to.y);
    }
    glEnd();

    const b2Body* current = nullptr;
    // Only an index inside the list names a current target; any other index tints no background.
    if (m_currentTargetIndex >= 0 && m_currentTargetIndex < static_cast<int>(count))
        current = m_targetBodies[m_currentTargetIndex];
    for (WorldsnapImage_OpenGL* image : m_backgroundImages) {
        // A background on the current target's body is drawn in (0.5, 1, 0); all others keep their
        // own colours under white.
        if (current && image->body == current)
            glColor3f(0.5f, 1.0f, 0.0f);
        else
            glColor3f(1.0f, 1.0f, 1.0f);
        image->render();
    }
}

void SkyrigPlatform::DrawPlatformImages() {
    glColor3f(1.0f, 1.0f, 1.0f);
    RenderIfPresent(m_sphereImage);
    for (WorldsnapImage_OpenGL* image : m_nozzleImages) image->render();

    glColor4f(1.0f, 1.0f, 1.0f, JetAlpha(m_directionalPowerA));
    RenderIfPresent(m_jetAImage);
    RenderIfPresent(m_lightLImage);

    glColor4f(1.0f, 1.0f, 1.0f, JetAlpha(m_directionalPowerB));
    RenderIfPresent(m_jetBImage);
    RenderIfPresent(m_lightRImage);

    glColor3f(1.0f, 1.0f, 1.0f);
    // The sign of the rotary power picks which side's jet is drawn; at 0 neither is.
    if (m_rotaryPower > 0.0f) RenderIfPresent(m_rotaryJetLImage);
    if (m_rotaryPower < 0.0f) RenderIfPresent(m_rotaryJetRImage);
}

void SkyrigPlatform::DrawBodiesWithoutPictures() {
    for (const b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
        // binary_search needs m_pictureBodies sorted, which NotePictureBodies does once the
        // pictures are found.
        if (std::binary_search(m_pictureBodies.begin(), m_pictureBodies.end(), body)) continue;
        DrawBodyShapes(m_debugDraw, *body);
    }
}
