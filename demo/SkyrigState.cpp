/*
 * Defines the demo's process-wide tuning values, smoke ring and write index, and target mode,
 * which starts at 0, none.
 */
#include "SkyrigState.h"

float particleVelocityDecay = 0.97f;
float particleLifeDecay = 0.94f;
float maxDiff = 0.0725f;
float lookAheadDirectional = 1.1f;
float lookAheadRotary = 0.4f;
float m_maxDirectionalPower = 0.15f;
float m_minDirectionalPower = 0.005f;

Particle particles[k_particleCount];
int nextParticleInd = 0;

int targetType = 0;
