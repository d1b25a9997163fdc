#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/ShapeRenderer.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class World;

/// Which renderers are seen by a camera, and the notices of a change. Once per frame, at the end of the frame
/// (FramePhase::EndOfFrame, after every late update, the camera rig's cut and the deferred destroys, so what it
/// sees is the frame as drawn), it tests the world box of every enabled ShapeRenderer (RenderBounds) against the
/// frustum of every enabled camera with a non-empty viewport (CameraFrustum; conservative, as culling is). A
/// renderer that came into some view has OnEnteredView called on the IVisibilityHandler components of its object;
/// one that is in no view any more, OnLeftView. A renderer that is disabled, or whose object is switched off or
/// destroyed, counts as in no view: its object's handlers that are still live hear OnLeftView. Only its own
/// object hears, not its parents: visibility belongs to the object that draws. A handler that is not live when a
/// change is told never hears of it, so one switched off and on again may hear OnEnteredView twice in a row.
///
/// Order: renderers in the order they were enabled (adopted ones in hierarchy order; one switched off and on again
/// within a frame keeps its place). Every change of an evaluation is decided before any handler runs, so a handler
/// that moves objects or cameras, or switches renderers, changes what the next evaluation sees, not the notices of
/// this one. A handler that throws is logged through the guard and ends only its own call.
///
/// Made beside the World (after the CameraRegistry, when there is one) and destroyed before it; it registers
/// itself as the World's RendererVisibility service and adopts the renderers already enabled. Cameras are the
/// CameraRegistry's enabled ones when there is a registry, else every active, enabled Camera.
class RendererVisibility {
public:
    explicit RendererVisibility(World& world);
    ~RendererVisibility();
    RendererVisibility(const RendererVisibility&) = delete;
    RendererVisibility& operator=(const RendererVisibility&) = delete;

    /// Whether the renderer was in some enabled camera's view at the last evaluation; false before its first.
    bool IsVisible(const ShapeRenderer& renderer) const;

    /// Evaluates now and delivers the changes; the end-of-frame hook calls it.
    void Refresh();

    /// A renderer's enabled hook reports here.
    void Add(ShapeRenderer& renderer);
    /// A renderer's disabled hook reports here; the renderer leaves at the next evaluation.
    void Remove(const ShapeRenderer& renderer);

private:
    struct Entry {
        Ref<ShapeRenderer> renderer;
        Ref<SceneObject> object; // its object, which hears even after the renderer itself is destroyed
        std::uint64_t id;        // the renderer's instance id: never reused, unlike its address
        bool listed;             // enabled, as far as the hooks said
        bool visible;
    };

    void Deliver(SceneObject& object, bool visible);

    World& world_;
    int hook_ = 0;
    std::vector<Entry> entries_;
    std::unordered_map<std::uint64_t, std::size_t> index_; // renderer instance id -> entries_ index
};

} // namespace eng
