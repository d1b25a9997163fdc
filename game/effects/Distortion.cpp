/*
 * Links the settings to their renderer; the caller owns each new one.
 */
#include "game/effects/Distortion.h"

#include "game/effects/DistortionRenderer.h"

std::unique_ptr<eng::ScreenEffectRenderer> Distortion::CreateRenderer() const {
    return std::make_unique<DistortionRenderer>();
}
