#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace eng {
class World;
} // namespace eng

/// Where to shoot a zombie: the centre of its capsule, and the capsule's radius.
struct ZombieAim {
    eng::Vector3 point;
    float radius = 0.5f;
};

/// The zombies of the loaded scenes that still stand: a ZombieBehaviour active in the hierarchy whose
/// Character is not a ragdoll. What a player looking at the level would pick out; the bot aims with it.
std::vector<ZombieAim> LiveZombies(const eng::World& world);
