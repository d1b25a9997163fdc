#pragma once

/// Smooth 2-D gradient noise.
namespace eng::math {

/// Gradient noise at (x, y), in [0, 1]: 0.5 at every integer lattice point, changing smoothly in between (continuous
/// to its second derivative), repeating every 256 units on each axis. Pure: the same point gives the same value.
float PerlinNoise(float x, float y);

} // namespace eng::math
