// Test::Step: time step, pause and single step, statistics and profile lines, contact drawing.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

#include "PixelView.h"
#include "Test.h"

namespace {

// Drives Test::Step against a real GL window and checks both the simulation and the pixels it
// draws. BoxOnGround and BigBox build small worlds in their constructors. Before each test, the
// StepTest fixture opens the pixel window and sets a projection like the shell's, and some tests
// call SetUp again to reset the view before the frame they inspect. Frames are read back with
// GlTestWindow::Frame and searched by exact colour with RowsWithColour, so k_textPink and the
// other expected colours must match the drawn ones exactly.
const Rgb k_textPink{230, 153, 153};

// A box resting on a ground box; optionally draws nothing of the world itself.
class BoxOnGround : public Test {
public:
    // The ground is a 40 by 2 static box whose top edge lies at y = 0; the unit box starts with
    // its centre at y = 3, so it must fall 2.5 units before touching.
    BoxOnGround() {
        b2BodyDef gd;
        b2Body* ground = m_world->CreateBody(&gd);
        b2PolygonShape groundBox;
        groundBox.SetAsBox(20.0f, 1.0f, b2Vec2(0.0f, -1.0f), 0.0f);
        ground->CreateFixture(&groundBox, 0.0f);

        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(0.0f, 3.0f);
        box = m_world->CreateBody(&bd);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        box->CreateFixture(&shape, 1.0f);
    }
    // Kept so tests can read and set the falling body directly.
    b2Body* box;
};

class StepTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenPixelWindow();
        ResetPixelView();
        // A view like the shell's: 50 units tall around (0, 5).
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The width in world units is scaled by the window's aspect ratio so one unit spans the
        // same number of pixels on both axes.
        const double ratio = double(GlTestWindow::Width()) / GlTestWindow::Height();
        gluOrtho2D(-25.0 * ratio, 25.0 * ratio, -20.0, 30.0);
        glMatrixMode(GL_MODELVIEW);
    }
    Settings settings;
};

// Baselines of the overlay text lines, from the bands of text-coloured rows.
std::vector<int> TextLineBottoms() {
    std::vector<int> bottoms;
    for (const auto& band : Bands(RowsWithColour(GlTestWindow::Frame(), k_textPink, 2, 0, 600)))
        bottoms.push_back(band[1]);
    return bottoms;
}

}  // namespace

// Pause, statistics and profile together give eleven lines; each line moves TextLine on by 15 from
// its start of 30, so it ends at 30 + 15 * 11 = 195.
TEST_F(StepTest, PauseStatisticsAndProfileDrawElevenLinesFrom30Every15Pixels) {
    BoxOnGround test;
    settings.drawShapes = 0;
    settings.drawJoints = 0;
    settings.pause = 1;
    settings.drawStats = 1;
    settings.drawProfile = 1;
    test.BeginOverlay();
    test.Step(&settings);
    EXPECT_EQ(test.TextLine(), 195);

    const std::vector<int> bottoms = TextLineBottoms();
    ASSERT_EQ(bottoms.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        // Glyphs stand on the baseline; only descenders reach two pixels below it.
        EXPECT_GE(bottoms[i], 30 + 15 * i - 1) << "line " << i;
        EXPECT_LE(bottoms[i], 30 + 15 * i + 3) << "line " << i;
    }
}

TEST_F(StepTest, StatisticsAloneDrawTwoLines) {
    BoxOnGround test;
    settings.drawShapes = 0;
    settings.drawStats = 1;
    test.BeginOverlay();
    test.Step(&settings);
    // Two lines from 30 in steps of 15: 30 + 2 * 15 = 60.
    EXPECT_EQ(test.TextLine(), 60);
    EXPECT_EQ(TextLineBottoms().size(), 2u);
}

TEST_F(StepTest, PauseHoldsTheWorldAndSingleStepAdvancesItOnce) {
    BoxOnGround test;
    settings.pause = 1;
    const b2Vec2 start = test.box->GetPosition();
    test.Step(&settings);
    EXPECT_EQ(test.box->GetPosition(), start);
    // A paused step leaves the world untouched and adds nothing to StepCount.
    EXPECT_EQ(test.StepCount(), 0);

    settings.singleStep = 1;
    test.Step(&settings);
    // A single step clears its own flag and leaves pause on, so the next call holds the world
    // again.
    EXPECT_EQ(settings.singleStep, 0);
    EXPECT_EQ(settings.pause, 1);
    EXPECT_EQ(test.StepCount(), 1);
    // One step at the default 60 Hz under gravity -10 gives vy = -10 / 60, about -0.1667.
    EXPECT_FLOAT_EQ(test.box->GetLinearVelocity().y, -10.0f / 60.0f);
    const b2Vec2 afterOne = test.box->GetPosition();
    EXPECT_LT(afterOne.y, start.y);

    test.Step(&settings);
    EXPECT_EQ(test.box->GetPosition(), afterOne);
    EXPECT_EQ(test.StepCount(), 1);

    // Unpausing resumes normal stepping, so both the count and the fall go on.
    settings.pause = 0;
    test.Step(&settings);
    EXPECT_EQ(test.StepCount(), 2);
    EXPECT_LT(test.box->GetPosition().y, afterOne.y);
}

TEST_F(StepTest, RateAndSwitchesReachTheWorld) {
    BoxOnGround test;
    struct Case {
        float hz;
        float expectedVy;
        int steps;
    };
    const Case cases[] = {
        {30.0f, -10.0f / 30.0f, 1}, {0.0f, 0.0f, 0}, {-5.0f, 0.0f, 0}, {NAN, 0.0f, 0}};
    for (const Case& c : cases) {
        // A fresh world for each case, so every velocity comes from at most one step; the outer
        // test is kept for the switch checks below.
        BoxOnGround t;
        settings.hz = c.hz;
        t.Step(&settings);
        EXPECT_FLOAT_EQ(t.box->GetLinearVelocity().y, c.expectedVy) << c.hz;
        EXPECT_EQ(t.StepCount(), c.steps) << c.hz;
    }

    settings.hz = 60.0f;
    settings.enableSleep = 0;
    settings.enableWarmStarting = 0;
    settings.enableContinuous = 0;
    settings.enableSubStepping = 1;
    settings.drawShapes = 1;
    settings.drawJoints = 0;
    settings.drawAABBs = 1;
    settings.drawCOMs = 1;
    test.Step(&settings);
    EXPECT_FALSE(test.World()->GetAllowSleeping());
    EXPECT_FALSE(test.World()->GetWarmStarting());
    EXPECT_FALSE(test.World()->GetContinuousPhysics());
    EXPECT_TRUE(test.World()->GetSubStepping());
    // drawJoints is off, so no joint bit is set; shapes, AABBs and centres of mass each map to
    // their b2Draw bit.
    EXPECT_EQ(test.Draw().GetFlags(),
              b2Draw::e_shapeBit | b2Draw::e_aabbBit | b2Draw::e_centerOfMassBit);
}

TEST_F(StepTest, ProfileMaximaAndTotalsCoverEveryCallPausedOrNot) {
    BoxOnGround test;
    b2Profile maxima{}, totals{};
    for (int i = 0; i < 12; ++i) {
        // Calls 0, 3, 6 and 9 are paused, which leaves 8 real steps out of 12; even so, the maxima
        // and totals must fold in the world profile after every call.
        settings.pause = i % 3 == 0 ? 1 : 0;
        test.Step(&settings);
        const b2Profile& p = test.World()->GetProfile();
        // Pointers to members let the same max and sum checks run over each profile field.
        float b2Profile::*const fields[] = {&b2Profile::step,          &b2Profile::collide,
                                            &b2Profile::solve,         &b2Profile::solveInit,
                                            &b2Profile::solveVelocity, &b2Profile::solvePosition,
                                            &b2Profile::broadphase,    &b2Profile::solveTOI};
        for (auto f : fields) {
            maxima.*f = std::max(maxima.*f, p.*f);
            totals.*f += p.*f;
            ASSERT_EQ(test.MaxProfile().*f, maxima.*f) << "call " << i;
            ASSERT_EQ(test.TotalProfile().*f, totals.*f) << "call " << i;
        }
    }
    EXPECT_EQ(test.StepCount(), 8);
    EXPECT_GT(test.TotalProfile().step, 0.0f);
}

TEST_F(StepTest, ContactNormalsWinOverImpulsesAndFrictionAddsItsOwn) {
    const Rgb normalGrey{230, 230, 230};
    const Rgb impulseYellow{230, 230, 77};
    const Rgb persistBlue{77, 77, 242};
    struct Case {
        int normals, impulses, friction;
        bool grey, yellow;
    };
    // Normals switched on suppress the yellow impulse drawing, normal or friction impulses alone
    // draw yellow, and with all three off neither colour appears.
    const Case cases[] = {
        {1, 1, 0, true, false},
        {0, 1, 0, false, true},
        {0, 0, 1, false, true},
        {0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        BoxOnGround test;
        // Settle the box on the ground, sliding so friction builds up.
        test.box->SetTransform(b2Vec2(0.0f, 0.5f), 0.0f);
        test.box->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
        // Heavy, so that impulses make segments long enough to see.
        test.box->GetFixtureList()->SetDensity(1000.0f);
        test.box->ResetMassData();
        // Reset so the settling step draws no contacts and carries no flags over from the previous
        // case.
        settings = Settings();
        settings.drawShapes = 0;
        // This first step brings the box into contact, so the second step's points persist rather
        // than being new.
        test.Step(&settings);

        ResetPixelView();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Zoomed in so that impulse segments are long enough to see.
        gluOrtho2D(-3.0, 3.0, -1.2, 1.2);
        glMatrixMode(GL_MODELVIEW);
        settings.drawContactPoints = 1;
        settings.drawContactNormals = c.normals;
        settings.drawContactImpulse = c.impulses;
        settings.drawFrictionImpulse = c.friction;
        test.Step(&settings);
        // Two points from the regular step; continuous collision may report the contact again.
        ASSERT_GE(test.ContactPointCount(), 2);

        const std::vector<Rgb> frame = GlTestWindow::Frame();
        // The second step's contact points are drawn in the persist colour, whatever the other
        // flags.
        EXPECT_FALSE(RowsWithColour(frame, persistBlue, 2).empty());
        EXPECT_EQ(!RowsWithColour(frame, normalGrey, 2).empty(), c.grey)
            << c.normals << c.impulses << c.friction;
        EXPECT_EQ(!RowsWithColour(frame, impulseYellow, 2).empty(), c.yellow)
            << c.normals << c.impulses << c.friction;
    }
}

TEST_F(StepTest, MouseJointAndBombAimAreDrawn) {
    const Rgb green{0, 255, 0};
    const Rgb blue{0, 0, 255};
    BoxOnGround test;
    settings.drawShapes = 0;
    settings.pause = 1;
    test.Step(&settings);
    // Pressing on the box's centre grabs it with a mouse joint even while paused.
    test.MouseDown(test.box->GetPosition());
    ASSERT_NE(test.MouseJoint(), nullptr);
    ResetPixelView();
    // SetUp runs again to reset the pixel view and restore the shell-like projection before the
    // frame that is checked.
    SetUp();
    test.Step(&settings);
    // The mouse joint being dragged shows as pure green pixels.
    EXPECT_FALSE(RowsWithColour(GlTestWindow::Frame(), green, 1).empty());
    test.MouseUp(test.box->GetPosition());

    // A shift press starts aiming a bomb at (5, 10), and moving to (8, 12) sets the other end of
    // the aim.
    test.ShiftMouseDown(b2Vec2(5.0f, 10.0f));
    test.MouseMove(b2Vec2(8.0f, 12.0f));
    SetUp();
    test.Step(&settings);
    const auto frame = GlTestWindow::Frame();
    // The aim shows as pure blue and light grey pixels.
    EXPECT_FALSE(RowsWithColour(frame, blue, 1).empty());
    EXPECT_FALSE(RowsWithColour(frame, Rgb{204, 204, 204}, 2).empty());
}

namespace {

// A weightless box of half size 4 centred at (0, 5).
class BigBox : public Test {
public:
    // Gravity is zeroed so the paused box stays centred at (0, 5), where the pixel arithmetic
    // below expects its left edge at x = -4.
    BigBox() {
        m_world->SetGravity(b2Vec2(0.0f, 0.0f));
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(0.0f, 5.0f);
        box = m_world->CreateBody(&bd);
        b2PolygonShape shape;
        shape.SetAsBox(4.0f, 4.0f);
        box->CreateFixture(&shape, 1.0f);
    }
    b2Body* box;
};

// Brightness of a pixel as the eye weighs the channels (0 to 255).
double Luma(Rgb p) {
    // Rec. 709 luma weights. Cyan (51, 255, 255) has a luma of about 211.6, only about 43 below
    // white, so cyan alone cannot meet the contrast check of 120 over a white picture.
    return 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
}

}  // namespace

// The selected body's outline over a light and over a dark picture (a quad of one colour behind
// the world), scanned along the row through the box's centre across its left edge.
TEST_F(StepTest, TheSelectionOutlineReadsOverLightAndDarkPictures) {
    const Rgb cyan{51, 255, 255};
    // Two light pictures (white and a pale cream) and one black one.
    for (const Rgb picture : {Rgb{255, 255, 255}, Rgb{250, 240, 200}, Rgb{0, 0, 0}}) {
        SCOPED_TRACE(::testing::Message()
                     << int(picture.r) << "," << int(picture.g) << "," << int(picture.b));
        SetUp();
        glColor3ub(static_cast<GLubyte>(picture.r), static_cast<GLubyte>(picture.g),
                   static_cast<GLubyte>(picture.b));
        // Drawn before the world, spanning x from -20 to 20 and y from -10 to 20, so it lies
        // behind the box and fills the stretch of row that is scanned.
        glRectf(-20.0f, -10.0f, 20.0f, 20.0f);
        BigBox test;
        settings.drawShapes = 0;
        settings.pause = 1;
        test.Select(test.box);
        test.Step(&settings);

        int left, row;
        {
            // The box's left edge, x = -4, and its centre's row, in window pixels.
            const double ratio = double(GlTestWindow::Width()) / GlTestWindow::Height();
            // Maps x = -4 across a view 50 * ratio units wide that starts at -25 * ratio. For
            // example, an 800 by 600 window gives ratio 4/3 and left = round((-4 + 33.33) / 66.67
            // * 800) = 352. The row, (30 - 5) / 50 of the height, is the middle row whichever way
            // rows are counted, since y = 5 is the view's centre.
            left = int(std::lround((-4.0 + 25.0 * ratio) / (50.0 * ratio) * GlTestWindow::Width()));
            row = int(std::lround((30.0 - 5.0) / 50.0 * GlTestWindow::Height()));
        }
        const std::vector<Rgb> frame = GlTestWindow::Frame();
        int outlineWidth = 0;
        bool cyanSeen = false;
        double strongest = 0.0;
        for (int x = left - 8; x <= left + 8; ++x) {
            const Rgb p = frame[size_t(row) * GlTestWindow::Width() + x];
            // Pixels equal to the picture are background; every other pixel within 8 of the edge
            // counts toward the outline width.
            if (p == picture) continue;
            ++outlineWidth;
            cyanSeen = cyanSeen || p == cyan;
            // Tracks the largest brightness gap between any outline pixel and the picture.
            strongest = std::max(strongest, std::fabs(Luma(p) - Luma(picture)));
        }
        // Still the highlight colour, now with an edge that stands out from any picture.
        EXPECT_TRUE(cyanSeen);
        EXPECT_GE(outlineWidth, 3);
        EXPECT_GE(strongest, 120.0);
    }
}
