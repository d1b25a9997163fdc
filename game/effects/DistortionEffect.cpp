/*
 * Moves a shape from normal drawing to the distortion pass by switching its renderer off and
 * listing itself with the manager.
 */
#include "game/effects/DistortionEffect.h"

#include "game/common/ConfigurationError.h"
#include "game/effects/DistortionManager.h"

#include "engine/core/SceneObject.h"

void DistortionEffect::OnEnabled() {
    eng::ShapeRenderer& renderer =
        Require(Object().GetComponent<eng::ShapeRenderer>(), *this, TYPE, "no ShapeRenderer on its object");
    Renderer = eng::Ref<eng::ShapeRenderer>(&renderer);
    renderer.SetEnabled(false);
    Material = renderer.sharedMaterial;
    // Registering comes last, so a failed Require leaves no entry behind and listed effects have
    // been filled.
    DistortionManager::Instance().Register(*this);
}

void DistortionEffect::OnDisabled() {
    DistortionManager::Instance().Deregister(*this);
}
