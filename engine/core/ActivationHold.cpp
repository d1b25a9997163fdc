/*
 * Counts holds on the World, so nested ones add up until each is released.
 */
#include "engine/core/ActivationHold.h"

#include "engine/core/World.h"

namespace eng {

ActivationHold::ActivationHold(World& world) : world_(&world) {
    ++world_->activationHold_;
}

void ActivationHold::Release() {
    if (world_) --world_->activationHold_;
    // Clearing the pointer keeps the destructor from decrementing again after an early Release.
    world_ = nullptr;
}

} // namespace eng
