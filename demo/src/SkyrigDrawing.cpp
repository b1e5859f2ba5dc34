// The demo's pictures: the loop through the static targets, the backgrounds (the current static
// target's tinted), and the platform's sphere, nozzles, flames and lights, all drawn by the scene
// player; the demo only says how bright each is.

#include <GL/gl.h>

#include "DemoPictures.h"
#include "Flight.h"
#include "SkyrigPlatform.h"

namespace {

bool IsBackground(const WorldsnapImage_OpenGL& picture) {
    return picture.name == "background";
}

}  // namespace

bool SkyrigPlatform::PictureColour(const WorldsnapImage_OpenGL& picture, b2Color* colour) const {
    const std::string& name = picture.name;
    if (IsBackground(picture)) {
        const b2Body* current = CurrentStaticTarget();
        if (current && picture.body == current) {
            colour->r = 0.5f;
            colour->g = 1.0f;
            colour->b = 0.0f;
        }
        return true;
    }
    if (name == "jetA" || name == "lightL") colour->a *= JetAlpha(m_powers.directionalA);
    if (name == "jetB" || name == "lightR") colour->a *= JetAlpha(m_powers.directionalB);
    if (name == "rotaryJetL") return m_powers.rotary > 0.0f;
    if (name == "rotaryJetR") return m_powers.rotary < 0.0f;
    return true;
}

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
    DrawPictures(IsBackground);
}

void SkyrigPlatform::DrawPlatformImages() {
    DrawPictures([](const WorldsnapImage_OpenGL& picture) { return !IsBackground(picture); });
}

void SkyrigPlatform::DrawSmoke(float hz, bool running, bool visible) {
    if (visible && m_smokePicture) DrawSmokeRing(*m_smoke, *m_smokePicture);
    // The panel keeps hz within 5 ... 200; a rate of 0 or less must not move particles to
    // infinity.
    if (running) m_smoke->Advance(hz > 0.0f ? 1.0f / hz : 0.0f);
}
