// The demo's pictures: the loop through the static targets, the backgrounds (the current static
// target's tinted), and the platform's sphere, nozzles, flames and lights.

#include <GL/gl.h>

#include "DemoPictures.h"
#include "SkyrigPlatform.h"

namespace {

void RenderIfPresent(const Picture& picture) {
    if (picture) picture->render();
}

}  // namespace

void SkyrigPlatform::DrawTargetPathAndBackgrounds() {
    glLineWidth(1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(0.125f, 0.125f, 0.125f);
    const size_t count = m_targetBodies.size();
    glBegin(GL_LINES);
    for (size_t i = 0; i < count; ++i) {
        const b2Vec2 from = m_targetBodies[i]->GetPosition();
        const b2Vec2 to = m_targetBodies[(i + 1) % count]->GetPosition();
        glVertex2f(from.x, from.y);
        glVertex2f(to.x, to.y);
    }
    glEnd();

    const b2Body* current = CurrentStaticTarget();
    for (const Picture& image : m_pictures->backgrounds) {
        if (current && image->body == current)
            glColor3f(0.5f, 1.0f, 0.0f);
        else
            glColor3f(1.0f, 1.0f, 1.0f);
        image->render();
    }
}

void SkyrigPlatform::DrawPlatformImages() {
    const DemoPictures& pictures = *m_pictures;
    glColor3f(1.0f, 1.0f, 1.0f);
    RenderIfPresent(pictures.sphere);
    for (const Picture& image : pictures.nozzles) image->render();

    glColor4f(1.0f, 1.0f, 1.0f, JetAlpha(m_powers.directionalA));
    RenderIfPresent(pictures.jetA);
    RenderIfPresent(pictures.lightL);

    glColor4f(1.0f, 1.0f, 1.0f, JetAlpha(m_powers.directionalB));
    RenderIfPresent(pictures.jetB);
    RenderIfPresent(pictures.lightR);

    glColor3f(1.0f, 1.0f, 1.0f);
    if (m_powers.rotary > 0.0f) RenderIfPresent(pictures.rotaryJetL);
    if (m_powers.rotary < 0.0f) RenderIfPresent(pictures.rotaryJetR);
}

void SkyrigPlatform::DrawBodiesWithoutPictures(bool all) {
    for (const b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
        if (!all && m_pictures->Shows(body)) continue;
        DrawBodyShapes(m_debugDraw, *body);
    }
}
