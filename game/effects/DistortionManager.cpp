/*
 * Keeps the shared list that links distortion sources to the renderer: effects add and remove
 * themselves, and DistortionRenderer has the list drawn each frame.
 */
#include "game/effects/DistortionManager.h"

#include "game/effects/DistortionEffect.h"

#include "engine/core/StaticReset.h"
#include "engine/graphics/RenderCommandList.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<DistortionManager> instance;

// The reset destroys the list too, so references from Instance() must not be kept across it; the
// next call makes an empty manager.
const eng::StaticReset RESET_INSTANCE{[] { instance.reset(); }};

} // namespace

DistortionManager& DistortionManager::Instance() {
    if (!instance) instance = std::make_unique<DistortionManager>();
    return *instance;
}

void DistortionManager::Register(DistortionEffect& distortionEffect) {
    _distortionEffects.emplace_back(&distortionEffect);
}

void DistortionManager::Deregister(DistortionEffect& distortionEffect) {
    // Matches by address and stops at the first hit, so an effect registered twice needs two calls
    // to leave the list.
    const auto it = std::find_if(_distortionEffects.begin(), _distortionEffects.end(),
                                 [&](const eng::Ref<DistortionEffect>& e) { return e.Address() == &distortionEffect; });
    if (it != _distortionEffects.end()) _distortionEffects.erase(it);
}

void DistortionManager::PopulateCommandBuffer(eng::RenderCommandList& commandBuffer) const {
    for (const eng::Ref<DistortionEffect>& ref : _distortionEffects)
        if (const DistortionEffect* effect = ref.Get())
            commandBuffer.DrawShape(effect->Renderer.Get(), effect->Material.Get());
}
