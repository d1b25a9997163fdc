#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <vector>

namespace eng {

class Camera;
class SceneObject;
class World;

/// Tracks the enabled cameras of a World and decides which one is shown: the enabled camera of highest depth,
/// ties going to the one enabled last. The choice is evaluated when a camera is enabled or disabled and once per
/// frame in FramePhase::LateLast (after every late update, so a changed depth counts that frame).
///
/// Changes are raised through the World's RunEvents: cameraShown at once; viewChanged (ViewObject(): another
/// shown camera, or its view source set or cleared) and fieldOfViewChanged (the shown camera's) once per frame at
/// the end of the frame, after the camera rig has posed the camera, so a cut is one change.
///
/// Made beside the World by the application (or a test) and destroyed before it, like Input; it registers itself
/// as the World's CameraRegistry service and adopts the cameras already enabled, in hierarchy order. Without one,
/// cameras still project, and Camera::Main still works; only the shown-camera choice is missing.
class CameraRegistry {
public:
    explicit CameraRegistry(World& world);
    ~CameraRegistry();
    CameraRegistry(const CameraRegistry&) = delete;
    CameraRegistry& operator=(const CameraRegistry&) = delete;

    /// The camera shown since the last evaluation; null when no camera is enabled.
    Camera* Shown() const { return shown_.Get(); }
    /// Enabled cameras in the order they were (last) enabled.
    std::vector<Camera*> Enabled() const;

    /// Evaluates the choice now; a change is raised as the World's RunEvents::cameraShown.
    void Refresh();

    /// Says where the view of `rendering` comes from: `shot` while a camera rig poses the camera as that object
    /// (see rig::CameraSwitcher), null once the camera shows its own view again. Kept until changed or until
    /// `rendering` is destroyed; the view listener hears of a change at once.
    void SetViewSource(Camera& rendering, SceneObject* shot);
    /// Says which object a camera controller poses `rendering` after (a scripted camera's marker), null once it
    /// does not. A rig's source (SetViewSource) takes precedence while it is set: the rig poses the camera last.
    /// Kept and reported as the rig's source is.
    void SetControlledViewSource(Camera& rendering, SceneObject* source);
    /// The object whose view is shown: the shown camera's view source (the rig's, else the controller's) when it
    /// has one, else the shown camera's own object; null when no camera is shown.
    SceneObject* ViewObject() const;

    /// A camera's enabled hook reports here; a camera enabled again moves to the end of the order.
    void Add(Camera& camera);
    /// A camera's disabled hook reports here.
    void Remove(Camera& camera);

private:
    struct Entry {
        Ref<Camera> camera;
        const Camera* address; // identity even after the camera is destroyed
    };

    /// Where a camera's view comes from; ids rather than addresses, since freed objects' memory is reused. An id of
    /// 0 is no source of that kind.
    struct ViewSource {
        Ref<Camera> camera;
        std::uint64_t cameraId;
        Ref<SceneObject> source; // the rig's
        std::uint64_t sourceId;
        Ref<SceneObject> controlled; // a camera controller's
        std::uint64_t controlledId;
    };

    bool Erase(const Camera& camera);
    const ViewSource* SourceOf(const Camera& camera) const;
    ViewSource& SourceSlot(Camera& camera);
    void DropEmptySources();
    void ReportView();

    World& world_;
    int viewHook_ = 0;
    int hook_ = 0;
    std::vector<Entry> cameras_;
    Ref<Camera> shown_;
    const Camera* shownAddress_ = nullptr;
    std::vector<ViewSource> sources_;
    std::uint64_t viewId_ = 0; // instance id of the object last reported as the view; 0 for none
    float fieldOfView_ = 0.0f; // the one last reported, while fieldOfViewKnown_
    bool fieldOfViewKnown_ = false;
};

} // namespace eng
