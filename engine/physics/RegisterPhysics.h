#pragma once

namespace eng {

// Registers the physics component types (rigid body, colliders, joints) for loading from data.
void RegisterPhysicsComponents();

}  // namespace eng
