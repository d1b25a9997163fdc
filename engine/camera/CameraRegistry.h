#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class Camera;
class World;

/// Tracks the enabled cameras of a World and decides which one is shown: the enabled camera of highest depth,
/// ties going to the one enabled last. The choice is evaluated when a camera is enabled or disabled and once per
/// frame in FramePhase::LateLast (after every late update, so a changed depth counts that frame).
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

    /// Called with the new shown camera (null for none) whenever the choice changes, never when it stays.
    void SetShownListener(std::function<void(Camera*)> listener) { listener_ = std::move(listener); }

    /// Evaluates the choice now; the listener hears of a change.
    void Refresh();

    /// A camera's enabled hook reports here; a camera enabled again moves to the end of the order.
    void Add(Camera& camera);
    /// A camera's disabled hook reports here.
    void Remove(Camera& camera);

private:
    struct Entry {
        Ref<Camera> camera;
        const Camera* address; // identity even after the camera is destroyed
    };

    bool Erase(const Camera& camera);

    World& world_;
    int hook_ = 0;
    std::vector<Entry> cameras_;
    Ref<Camera> shown_;
    const Camera* shownAddress_ = nullptr;
    std::function<void(Camera*)> listener_;
};

} // namespace eng
