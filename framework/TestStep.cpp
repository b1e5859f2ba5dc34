// Test::Step: one frame of simulation, debug drawing and the statistics overlay, in three stages
// so that a test with pictures can draw them between the step and the debug layer.
#include "Test.h"

namespace {

// Per-field maximum and sum of a step profile.
void AccumulateProfile(const b2Profile& p, b2Profile* maxima, b2Profile* totals) {
    // Member pointers let one loop treat all eight timings alike. For example, steps of 2 and 5 ms
    // leave a maximum of 5 and a total of 7.
    float b2Profile::*const fields[] = {&b2Profile::step,          &b2Profile::collide,
                                        &b2Profile::solve,         &b2Profile::solveInit,
                                        &b2Profile::solveVelocity, &b2Profile::solvePosition,
                                        &b2Profile::broadphase,    &b2Profile::solveTOI};
    for (auto field : fields) {
        maxima->*field = b2Max(maxima->*field, p.*field);
        totals->*field += p.*field;
    }
}

}  // namespace

// The order matters: the step fills the contact points and profile that the two drawing stages
// read.
void Test::Step(Settings* settings) {
    StepWorld(settings);
    DrawDebugLayer(settings);
    DrawOverlay(settings);
}

void Test::StepWorld(Settings* settings) {
    // Commands queued during the last step are applied first, so they are logged at the step count
    // from before this step.
    ApplyQueued();
    // Called before TakeWorldSwitches, so that a replay starts from the settings as they were
    // before any switch commands.
    NoteStartSettings(settings);
    TakeWorldSwitches(settings);
    // For example, hz 60 gives a step of about 0.0167 s; an hz of 0 or below gives 0.
    float timeStep = settings->hz > 0.0f ? 1.0f / settings->hz : 0.0f;

    // When paused, a requested single step runs at the full time step and clears its flag, so the
    // next frame is paused again. Otherwise a paused frame steps by 0.
    if (settings->pause) {
        if (settings->singleStep)
            settings->singleStep = 0;
        else
            timeStep = 0.0f;
    }

    // A switch set to 1 adds its draw bit, and 0 adds nothing.
    uint32 flags = 0;
    flags += settings->drawShapes * b2Draw::e_shapeBit;
    flags += settings->drawJoints * b2Draw::e_jointBit;
    flags += settings->drawAABBs * b2Draw::e_aabbBit;
    flags += settings->drawCOMs * b2Draw::e_centerOfMassBit;
    m_debugDraw.SetFlags(flags);

    // These are set again every frame, so the settings and not the world decide the solver
    // switches.
    m_world->SetAllowSleeping(settings->enableSleep > 0);
    m_world->SetWarmStarting(settings->enableWarmStarting > 0);
    m_world->SetContinuousPhysics(settings->enableContinuous > 0);
    m_world->SetSubStepping(settings->enableSubStepping > 0);

    // PreSolve appends during the step, so only this step's points remain.
    ClearContactPoints();

    // Commands given while the world steps wait for the next frame.
    m_stepping = true;
    m_world->Step(timeStep, settings->velocityIterations, settings->positionIterations);
    m_stepping = false;
    // m_worldSteps counts every call, paused ones too, and positions commands in the log.
    // m_stepCount counts only steps with time and divides the profile averages.
    ++m_worldSteps;

    if (timeStep > 0.0f) ++m_stepCount;

    AccumulateProfile(m_world->GetProfile(), &m_maxProfile, &m_totalProfile);
}

// Drawn in this order: the world, the selection over it, then the drag and the bomb's aim.
void Test::DrawDebugLayer(Settings* settings) {
    m_world->DebugDraw();
    DrawSelection();
    m_drag.Draw(m_debugDraw);
    m_bombs.DrawAim(m_debugDraw, m_drag.Pointer());

    if (settings->drawContactPoints) {
        const float impulseScale = 0.1f;
        const float axisScale = 0.3f;
        for (int32 i = 0; i < m_pointCount; ++i) {
            const ContactPoint* point = m_points + i;
            const b2Vec2 p1 = point->position;

            // New points are drawn large and green, persisting ones small and blue. Other states
            // get no point.
            if (point->state == b2_addState)
                m_debugDraw.DrawPoint(p1, 10.0f, b2Color(0.3f, 0.95f, 0.3f));
            else if (point->state == b2_persistState)
                m_debugDraw.DrawPoint(p1, 5.0f, b2Color(0.3f, 0.3f, 0.95f));

            // When the normal is shown, the impulse is not; a normal is drawn 0.3 long.
            if (settings->drawContactNormals == 1) {
                const b2Vec2 p2 = p1 + axisScale * point->normal;
                m_debugDraw.DrawSegment(p1, p2, b2Color(0.9f, 0.9f, 0.9f));
            } else if (settings->drawContactImpulse == 1) {
                // For example, a normal impulse of 20 draws a segment 20 × 0.1 = 2 long along the
                // normal.
                const b2Vec2 p2 = p1 + impulseScale * point->normalImpulse * point->normal;
                m_debugDraw.DrawSegment(p1, p2, b2Color(0.9f, 0.9f, 0.3f));
            }

            if (settings->drawFrictionImpulse == 1) {
                // b2Cross(n, 1) is (n.y, -n.x), which is perpendicular to the normal. For example,
                // a normal of (0, 1) gives (1, 0).
                const b2Vec2 tangent = b2Cross(point->normal, 1.0f);
                const b2Vec2 p2 = p1 + impulseScale * point->tangentImpulse * tangent;
                m_debugDraw.DrawSegment(p1, p2, b2Color(0.9f, 0.9f, 0.3f));
            }
        }
    }
    m_debugDraw.Flush();
}

// Each line written moves m_textLine down by one line height, so whatever is drawn next starts
// below it.
void Test::DrawOverlay(Settings* settings) {
    if (settings->pause) {
        m_debugDraw.DrawString(m_textLeft, m_textLine, "****PAUSED****");
        m_textLine += k_textLineHeight;
    }

    if (settings->drawStats) {
        m_debugDraw.DrawString(m_textLeft, m_textLine, "bodies/contacts/joints = %d/%d/%d",
                               m_world->GetBodyCount(), m_world->GetContactCount(),
                               m_world->GetJointCount());
        m_textLine += k_textLineHeight;

        m_debugDraw.DrawString(m_textLeft, m_textLine,
                               "proxies/height/balance/quality = %d/%d/%d/%g",
                               m_world->GetProxyCount(), m_world->GetTreeHeight(),
                               m_world->GetTreeBalance(), double(m_world->GetTreeQuality()));
        m_textLine += k_textLineHeight;
    }

    const b2Profile& p = m_world->GetProfile();
    if (settings->drawProfile) {
        // Zeroed so the averages read 0 before any step with time, with no division by zero.
        b2Profile aveProfile{};
        if (m_stepCount > 0) {
            // For example, 50 ms of total step time over 10 counted steps averages 5 ms.
            const float scale = 1.0f / m_stepCount;
            aveProfile.step = scale * m_totalProfile.step;
            aveProfile.collide = scale * m_totalProfile.collide;
            aveProfile.solve = scale * m_totalProfile.solve;
            aveProfile.solveInit = scale * m_totalProfile.solveInit;
            aveProfile.solveVelocity = scale * m_totalProfile.solveVelocity;
            aveProfile.solvePosition = scale * m_totalProfile.solvePosition;
            aveProfile.solveTOI = scale * m_totalProfile.solveTOI;
            aveProfile.broadphase = scale * m_totalProfile.broadphase;
        }

        // Each row pairs a format with the field it prints: the current value, the average in
        // brackets and the maximum in parentheses.
        struct Line {
            const char* format;
            float b2Profile::*field;
        };
        const Line lines[] = {
            {"step [ave] (max) = %5.2f [%6.2f] (%6.2f)", &b2Profile::step},
            {"collide [ave] (max) = %5.2f [%6.2f] (%6.2f)", &b2Profile::collide},
            {"solve [ave] (max) = %5.2f [%6.2f] (%6.2f)", &b2Profile::solve},
            {"solve init [ave] (max) = %5.2f [%6.2f] (%6.2f)", &b2Profile::solveInit},
            {"solve velocity [ave] (max) = %5.2f [%6.2f] (%6.2f)", &b2Profile::solveVelocity},
            {"solve position [ave] (max) = %5.2f [%6.2f] (%6.2f)", &b2Profile::solvePosition},
            {"solveTOI [ave] (max) = %5.2f [%6.2f] (%6.2f)", &b2Profile::solveTOI},
            {"broad-phase [ave] (max) = %5.2f [%6.2f] (%6.2f)", &b2Profile::broadphase},
        };
        // The formats come from the table, not literals, so the format warning is turned off
        // around the call.
        for (const Line& line : lines) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            m_debugDraw.DrawString(m_textLeft, m_textLine, line.format, double(p.*line.field),
                                   double(aveProfile.*line.field),
                                   double(m_maxProfile.*line.field));
#pragma GCC diagnostic pop
            m_textLine += k_textLineHeight;
        }
    }
}

void Test::DrawTextLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // Passed as an argument, so a '%' in a line prints as itself.
        m_debugDraw.DrawString(m_textLeft, m_textLine, "%s", line.c_str());
        m_textLine += k_textLineHeight;
    }
}
