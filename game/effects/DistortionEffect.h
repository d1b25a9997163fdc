#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/graphics/ShaderMaterial.h"
#include "engine/graphics/ShapeRenderer.h"

#include <string_view>

/// Makes its object a distortion source: while enabled, the ShapeRenderer on the object is kept out of normal
/// drawing and drawn instead, with its shared material, into the Distortion effect's offset texture.
class DistortionEffect : public eng::Behavior {
public:
    static constexpr std::string_view TYPE = "DistortionEffect";

    /// The renderer on the same object; filled when enabled.
    eng::Ref<eng::ShapeRenderer> Renderer;
    /// That renderer's shared material; filled when enabled.
    eng::Ref<eng::ShaderMaterial> Material;

    /// Takes the renderer, switches it off, takes its material and registers with the DistortionManager.
    void OnEnabled() override;
    /// Deregisters; the renderer stays off.
    void OnDisabled() override;
};
