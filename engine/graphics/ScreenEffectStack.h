#pragma once

#include "engine/core/Component.h"
#include "engine/graphics/RenderCommandList.h"
#include "engine/graphics/ScreenEffectContext.h"
#include "engine/graphics/ShaderSheet.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Camera;
class ScreenEffectRenderer;
class ScreenEffectSettings;
struct TypeInfo;

/// Put on a camera's object: the screen effects drawn over that camera's image, in the order `effects` names
/// their settings types ("Distortion"). An effect runs in a frame when an active, enabled ScreenEffectProfile holds
/// enabled settings of its type; it then reads the profiles' layered values. A name that is no registered screen
/// effect is logged once, naming the object, and skipped.
///
/// Each effect's renderer is made and initialised on first use and kept while the stack lives. Effects pass the
/// image on through two temporary RGBA8 textures: the first reads the camera's image, the last writes the output.
class ScreenEffectStack : public Behavior {
public:
    std::vector<std::string> effects;

    template <class V> void Fields(V& v) { v("effects", effects); }

    ScreenEffectStack();
    ~ScreenEffectStack() override;

    /// Records this frame's effects for a camera image of `width` x `height` pixels into `out` (cleared first) and
    /// puts in `inputs` what the camera must keep for them. False, with `out` empty, when no effect runs.
    bool Record(int width, int height, RenderCommandList& out, CameraInputs& inputs);

    /// The settings the effect of that name runs with (its profiles' layered values, as of the last Record);
    /// null when the stack does not list it.
    const ScreenEffectSettings* SettingsOf(std::string_view effect) const;

private:
    struct Slot;
    void Build();

    std::vector<Slot> slots_;
    std::vector<std::string> built_; // the names slots_ was made from
    ShaderSheetCache sheets_;
};

/// The recording side of drawing: the screen effects of `camera` (its active, enabled ScreenEffectStack) recorded
/// at the camera's pixel size. False, with `out` empty, when the camera has no stack or no effect runs.
bool RecordScreenEffects(const Camera& camera, RenderCommandList& out, CameraInputs& inputs);

} // namespace eng
