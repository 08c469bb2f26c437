#pragma once
// Angle constants in single precision, the precision of the engine's transforms, particles and
// easings; one definition, so that no source keeps a copy of its own.

namespace engine {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kHalfPi = 1.5707964f;  // pi / 2 as a float

}  // namespace engine
