// The flight controller's rules on the cases that matter: spin limit, dead bands, the balance
// rule, upside down, the angle wrap, and how the impulses act on the body.

#include <gtest/gtest.h>

#include <cmath>

#include "Flight.h"

namespace {

constexpr float k_radToDeg = 57.29578f;

PlatformState Upright(const b2Vec2& position) {
    PlatformState state;
    state.position = position;
    state.angle = 0.0f;
    state.rotation.Set(0.0f);
    state.velocity.SetZero();
    state.angularVelocity = 0.0f;
    return state;
}

PlatformState Turned(const b2Vec2& position, float angle) {
    PlatformState state = Upright(position);
    state.angle = angle;
    state.rotation.Set(angle);
    return state;
}

TEST(RotaryCommand, SpinBeyondTheLimitIsOnlyBrakedWhateverTheAngle) {
    for (float angle : {-2.0f, 0.0f, 0.3f, 3.0f}) {
        PlatformState state = Turned(b2Vec2(0, 20), angle);
        state.angularVelocity = 6.0f;
        EXPECT_FLOAT_EQ(RotaryCommand(state), -0.033f) << angle;
        state.angularVelocity = -6.0f;
        EXPECT_FLOAT_EQ(RotaryCommand(state), 0.033f) << angle;
    }
}

TEST(RotaryCommand, UprightAtRestIsInsideTheDeadBand) {
    EXPECT_EQ(RotaryCommand(Upright(b2Vec2(0, 20))), 0.0f);
}

struct AngleCase {
    float errorDegrees;  // the error the controller should see
    float expected;
};

class RotaryAngleError : public ::testing::TestWithParam<AngleCase> {};

// With the platform straight below the steering point the desired angle is exactly 0, so the
// error is minus the platform's angle in degrees.
TEST_P(RotaryAngleError, WrapsAndKeepsTheDeadBand) {
    const AngleCase c = GetParam();
    const PlatformState state = Turned(b2Vec2(4.00772f, 20), -c.errorDegrees / k_radToDeg);
    EXPECT_FLOAT_EQ(RotaryCommand(state), c.expected) << c.errorDegrees;
}

INSTANTIATE_TEST_SUITE_P(Cases, RotaryAngleError,
                         ::testing::Values(AngleCase{370.0f, 0.033f}, AngleCase{-370.0f, -0.033f},
                                           AngleCase{1.0f, 0.0f}, AngleCase{-1.0f, 0.0f},
                                           AngleCase{1.5f, 0.033f}, AngleCase{-1.5f, -0.033f},
                                           AngleCase{190.0f, -0.033f}, AngleCase{-190.0f, 0.033f}));

TEST(RotaryCommand, LooksAheadAlongTheSpin) {
    // At angle 0, turning at 1 rad/s: 0.4 s ahead the platform is 22.9 degrees to the left.
    PlatformState state = Upright(b2Vec2(0, 20));
    state.angularVelocity = 1.0f;
    EXPECT_FLOAT_EQ(RotaryCommand(state), -0.033f);
}

TEST(RotaryCommand, NonFiniteAngleGivesNoCommand) {
    PlatformState state = Upright(b2Vec2(0, 20));
    state.angle = std::nanf("");
    EXPECT_EQ(RotaryCommand(state), 0.0f);
}

struct DirectionalCase {
    const char* name;
    b2Vec2 target;  // relative to the platform at (0, 20), upright and at rest
    float a;
    float b;
};

class Directional : public ::testing::TestWithParam<DirectionalCase> {};

TEST_P(Directional, Powers) {
    const DirectionalCase c = GetParam();
    const PlatformState state = Upright(b2Vec2(0, 20));
    float a = -1, b = -1;
    DirectionalPowers(state, state.position + c.target, &a, &b);
    EXPECT_NEAR(a, c.a, 1e-6f) << c.name;
    EXPECT_NEAR(b, c.b, 1e-6f) << c.name;
}

const float k_invSqrt2 = 0.70710677f;

INSTANTIATE_TEST_SUITE_P(
    Cases, Directional,
    ::testing::Values(
        // Holding position at rest: nothing to correct.
        DirectionalCase{"own position", b2Vec2(0, 0), 0.0f, 0.0f},
        // Straight above: both fire equally, limited by the maximum power.
        DirectionalCase{"above", b2Vec2(0, 2), 0.15f, 0.15f},
        // To the right: jet B's exhaust points that way, so only A fires, held to maxDiff.
        DirectionalCase{"right", b2Vec2(2, 0), 0.0725f, 0.0f},
        DirectionalCase{"left", b2Vec2(-2, 0), 0.0f, 0.0725f},
        // Below: neither jet can push down.
        DirectionalCase{"below", b2Vec2(0, -2), 0.0f, 0.0f},
        // Dead band: a power just under the minimum is dropped, just over it survives.
        DirectionalCase{"weak", b2Vec2(0, 0.0049f / k_invSqrt2), 0.0f, 0.0f},
        DirectionalCase{"minimum", b2Vec2(0, 0.0051f / k_invSqrt2), 0.0051f, 0.0051f},
        // Up and to the right: A would fire at full power, but the balance rule holds it to
        // B's power plus maxDiff.
        DirectionalCase{"up and right", b2Vec2(0.2f, 0.3f), 0.1f * k_invSqrt2 + 0.0725f,
                        0.1f * k_invSqrt2}),
    [](const ::testing::TestParamInfo<DirectionalCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(Directional, PowersNeverDifferByMoreThanMaxDiff) {
    const PlatformState state = Upright(b2Vec2(0, 20));
    for (float x = -3; x <= 3; x += 0.25f) {
        for (float y = -3; y <= 3; y += 0.25f) {
            float a, b;
            DirectionalPowers(state, state.position + b2Vec2(x, y), &a, &b);
            EXPECT_LE(std::fabs(a - b), k_maxDiff + 1e-6f) << x << "," << y;
            EXPECT_LE(a, k_maxDirectionalPower);
            EXPECT_LE(b, k_maxDirectionalPower);
            EXPECT_TRUE(a == 0.0f || a >= k_minDirectionalPower);
            EXPECT_TRUE(b == 0.0f || b >= k_minDirectionalPower);
        }
    }
}

TEST(Directional, UsesTheLookAheadOfTheVelocity) {
    // Falling at 2 units/s: 1.1 s ahead the platform is 2.2 below, so both jets push up.
    PlatformState state = Upright(b2Vec2(0, 20));
    state.velocity.Set(0, -2);
    float a, b;
    DirectionalPowers(state, state.position, &a, &b);
    EXPECT_FLOAT_EQ(a, 0.15f);
    EXPECT_FLOAT_EQ(b, 0.15f);
}

TEST(Directional, UpsideDownFiresNoDirectionalJetButRotaryStillActs) {
    const PlatformState state = Turned(b2Vec2(0, 20), 3.0f);
    const JetPowers powers = ComputeJetPowers(state, state.position + b2Vec2(0, 5));
    EXPECT_EQ(powers.directionalA, 0.0f);
    EXPECT_EQ(powers.directionalB, 0.0f);
    EXPECT_NE(powers.rotary, 0.0f);
}

TEST(Normalise, ShortVectorsAreLeftAlone) {
    EXPECT_EQ(Normalise(b2Vec2(1e-8f, 0)).x, 1e-8f);
    EXPECT_FLOAT_EQ(Normalise(b2Vec2(3, 4)).x, 0.6f);
    EXPECT_FLOAT_EQ(Normalise(b2Vec2(3, 4)).y, 0.8f);
}

class Impulses : public ::testing::Test {
protected:
    b2World world{b2Vec2(0, 0)};

    b2Body* MakePlatform(b2BodyType type, float angle) {
        b2BodyDef bd;
        bd.type = type;
        bd.position.Set(0, 20);
        bd.angle = angle;
        b2Body* body = world.CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        body->CreateFixture(&circle, 1.0f);
        b2MassData mass{2.0f, b2Vec2(0, 0), 0.5f};
        if (type == b2_dynamicBody) body->SetMassData(&mass);
        return body;
    }
};

TEST_F(Impulses, RotaryTurnsCounterClockwiseAndPushesAlongLocalX) {
    b2Body* body = MakePlatform(b2_dynamicBody, 0.0f);
    JetPowers powers;
    powers.rotary = 0.033f;
    ApplyJetImpulses(body, powers);
    // J = 0.033 along +x at (0, -0.5): dv = J / m, dw = (r x J) / I = 0.5 * 0.033 / 0.5.
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 0.033f / 2.0f);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, 0.0f);
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 0.033f);
}

TEST_F(Impulses, DirectionalJetsPushAgainstTheirExhaustWithoutTurning) {
    b2Body* body = MakePlatform(b2_dynamicBody, 0.0f);
    JetPowers powers;
    powers.directionalA = 0.1f;
    powers.directionalB = 0.1f;
    ApplyJetImpulses(body, powers);
    EXPECT_NEAR(body->GetLinearVelocity().x, 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, 2 * 0.1f * k_invSqrt2 / 2.0f);
    EXPECT_NEAR(body->GetAngularVelocity(), 0.0f, 1e-7f);
}

TEST_F(Impulses, FollowTheBodysTurn) {
    // Turned a quarter left, jet A alone pushes along world (-1, 1) / sqrt 2.
    b2Body* body = MakePlatform(b2_dynamicBody, 0.5f * b2_pi);
    JetPowers powers;
    powers.directionalA = 0.1f;
    ApplyJetImpulses(body, powers);
    EXPECT_NEAR(body->GetLinearVelocity().x, -0.1f * k_invSqrt2 / 2.0f, 1e-6f);
    EXPECT_NEAR(body->GetLinearVelocity().y, 0.1f * k_invSqrt2 / 2.0f, 1e-6f);
}

TEST_F(Impulses, StaticPlatformIsNotMoved) {
    b2Body* body = MakePlatform(b2_staticBody, 0.0f);
    JetPowers powers;
    powers.rotary = 0.033f;
    powers.directionalA = 0.15f;
    powers.directionalB = 0.15f;
    ApplyJetImpulses(body, powers);
    EXPECT_EQ(body->GetLinearVelocity().x, 0.0f);
    EXPECT_EQ(body->GetLinearVelocity().y, 0.0f);
    EXPECT_EQ(body->GetAngularVelocity(), 0.0f);
}

}  // namespace
