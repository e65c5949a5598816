#pragma once

namespace eng {

// How a push given to a rigid body is read:
//   Force          newtons, spread over one physics step (Δv = F·dt / m)
//   Acceleration   m/s², spread over one step, whatever the mass (Δv = a·dt)
//   Impulse        N·s, all at once (Δv = J / m)
//   VelocityChange m/s, all at once, whatever the mass (Δv = v)
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace eng
