#pragma once

#include "engine/graphics/Overridable.h"
#include "engine/graphics/ScreenEffectSettings.h"

#include <memory>

/// The heat-distortion screen effect's settings in a profile. Distortion sources (DistortionEffect) draw offsets
/// into a two-channel float texture; a full-screen pass displaces the image by them.
class Distortion : public eng::ScreenEffectSettingsOf<Distortion> {
public:
    /// Strength handed to the shader as "_Magnitude".
    eng::OverridableFloat Magnitude{1.0f};
    /// The offset texture is the camera's pixel size shifted right by this many bits (0 full, 1 half, 2 quarter).
    eng::OverridableInt DownScaleFactor{0};
    /// No offset texture is made: the sources draw straight into the image, to be seen as colours.
    eng::OverridableBool DebugView{false};

    template <class V> void Fields(V& v) {
        v("Magnitude", Magnitude);
        v("DownScaleFactor", DownScaleFactor);
        v("DebugView", DebugView);
    }

    std::unique_ptr<eng::ScreenEffectRenderer> CreateRenderer() const override;
};
