// Drawing in pixels of the drawing area, for the shell's own marks over the world.
#include <GL/glu.h>

#include "ShellModules.h"

namespace skyrig {

AreaPixelProjection::AreaPixelProjection() {
    const ShellState& s = Shell();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, s.tw, s.th, 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

AreaPixelProjection::~AreaPixelProjection() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

}  // namespace skyrig
