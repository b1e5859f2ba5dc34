#pragma once

// The demo's flight without a window: the jet controller, the target modes, the smoke's
// particles and the tuning they share. This is the flight library's one public header; the demo
// library flies and draws with it, and tests and benchmarks use it directly.

#include <box2d/box2d.h>

#include <array>
#include <vector>

// ---- Tuning, fixed at build time ----

constexpr float k_particleVelocityDecay = 0.97f;  // smoke speed factor per running step
constexpr float k_particleLifeDecay = 0.94f;      // smoke life factor per running step
constexpr float k_maxDiff = 0.0725f;              // largest difference of the directional powers
constexpr float k_lookAheadDirectional = 1.1f;    // seconds the directional controller looks ahead
constexpr float k_lookAheadRotary = 0.4f;         // seconds the rotary controller looks ahead
constexpr float k_maxDirectionalPower = 0.15f;    // largest impulse of one directional jet a step
constexpr float k_minDirectionalPower = 0.005f;   // directional impulses below this do not fire

// ---- What the platform flies to, and with what ----

// The "a" key cycles the modes in this order; the numbers are the ones the headless driver
// writes.
enum class TargetMode { None = 0, CycleStatic = 1, Dynamic = 2 };

// Impulses chosen for one step: rotary in {-0.033, 0, +0.033}; directional 0 or from the
// minimum to the maximum directional power.
struct JetPowers {
    float rotary = 0.0f;
    float directionalA = 0.0f;
    float directionalB = 0.0f;
};

// Opacity of a directional jet's flame and light: 0 when off, 1 at full power.
float JetAlpha(float power);

// ---- The jet controller ----
// Every running step it chooses the rotary command and the two directional powers from a
// look-ahead of the platform's motion, and applies them as impulses.

// What the controller reads of the platform body at the moment it runs.
struct PlatformState {
    b2Vec2 position;  // body origin, not the centre of mass
    float angle;
    b2Rot rotation;  // sine and cosine held in the body's transform
    b2Vec2 velocity;
    float angularVelocity;
};

// Jet geometry in the platform's local frame (+y up).
constexpr float k_rotaryImpulse = 0.033f;
constexpr float k_spinLimit = 5.0f;
const b2Vec2 k_rotaryJetPoint(0.0f, -0.5f);
const b2Vec2 k_jetAPoint(-0.5f, -0.5f);
const b2Vec2 k_jetBPoint(0.5f, -0.5f);

PlatformState ReadPlatformState(const b2Body& body);

// u divided by its length, or u unchanged when it is shorter than the float epsilon.
b2Vec2 Normalise(const b2Vec2& u);
// Exhaust directions of the directional jets in world axes.
b2Vec2 JetADirection(const b2Rot& rotation);
b2Vec2 JetBDirection(const b2Rot& rotation);

// Rotary command: brakes a spin beyond the limit, otherwise steers the up axis at a far point
// above the scene, with a dead band of one degree.
float RotaryCommand(const PlatformState& state);

// Directional powers towards the target point (the platform's own position holds it in place).
// Both are 0 while the platform is upside down.
void DirectionalPowers(const PlatformState& state, const b2Vec2& target, float* powerA,
                       float* powerB);

JetPowers ComputeJetPowers(const PlatformState& state, const b2Vec2& target);

// Applies the three impulses to a dynamic body, with the transform read before the first.
// Other body types are left alone.
void ApplyJetImpulses(b2Body* body, const JetPowers& powers);

// ---- Target modes ----
// The text that names them, the key that cycles them, the dynamic target's circle and the
// advance through the static targets on arrival.

constexpr float k_arrivalDistance = 0.25f;

// "none", "cycle through static targets", or "dynamic target" (also for a value outside the
// enumeration).
const char* TargetModeText(TargetMode mode);

// The mode after pressing "a" in the given mode.
TargetMode NextTargetMode(TargetMode mode);

const b2Vec2 k_dynamicTargetCentre(0.0f, 20.0f);

// Position of the dynamic target after the given number of world steps: it starts 5 above the
// centre ((0, 25) for the scene's own centre) and runs clockwise around it with radius 5, 0.004
// radians per step.
b2Vec2 DynamicTargetPosition(int stepCount, const b2Vec2& centre = k_dynamicTargetCentre);

// Index of the static target after this step's arrival check: advanced (with wrap) when the mode
// cycles through the static targets and the platform is within the arrival distance of the
// current target. Unchanged for an empty list or an index outside it.
int AdvanceTargetIndex(TargetMode mode, const b2Vec2& platformPosition,
                       const std::vector<b2Body*>& targets, int currentIndex);

// ---- Smoke ----
// Every running step each firing jet emits one particle into a fixed ring of 512 records; the
// demo draws every record as a textured square that grows and fades as its life decays.

// One smoke particle: a textured square that grows and fades as its life decays.
struct Particle {
    float size;  // 1 for directional-jet smoke, 0.25 for rotary-jet smoke
    b2Vec2 position;
    b2Vec2 velocity;  // world units per second
    float life;       // 1 at birth, decaying towards 0; also the drawn alpha
};

// Uniform value in [-1, 1] from the process-wide rand(), which the bombs also draw from.
float SmokeRandom();

// Side of the drawn square: born at 0.1 x size, growing towards 1.35 x size.
float ParticleDrawScale(const Particle& particle);

// One running step of a particle: life decays, the position moves with the velocity before its
// decay, then the velocity decays.
void AdvanceParticle(Particle& particle, float dt);

// The ring of particles of one demo. It starts with every record dead (life 0) and is never
// allocated again: an emission overwrites the oldest record.
class Smoke {
public:
    static constexpr int k_capacity = 512;
    using Ring = std::array<Particle, k_capacity>;

    // Writes one record at the next index and advances the ring.
    void Emit(const Particle& particle);

    // Emits rotary, then jet A, then jet B smoke for the jets that fire, from the platform's
    // state after the physics step.
    void EmitFromJets(const b2Body& platform, const JetPowers& powers);

    // One running step of every record, drawn or faded alike, by dt seconds.
    void Advance(float dt);

    Ring& Particles() { return m_particles; }
    const Ring& Particles() const { return m_particles; }
    // Record the next emission overwrites.
    int NextIndex() const { return m_next; }

private:
    void EmitDirectional(const b2Body& body, const b2Vec2& localPoint, const b2Vec2& direction,
                         float power);

    Ring m_particles{};
    int m_next = 0;
};
