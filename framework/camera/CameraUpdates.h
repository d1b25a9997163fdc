#pragma once

#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class World;
} // namespace eng

namespace Tavrin::Camera {

class CameraController;
class ICameraMotorType;

/// The enabled camera motor types and controllers of one World, stepped once per frame in the World's
/// FramePhase::LateCamera hook: after every late update, so what a camera follows has its final pose of the frame,
/// and before the camera rig's switcher, which has the last word while a rig shot is live. Every motor type's
/// UpdateMotor first (in the order they were enabled), then every controller's step. Made on the first enable in a
/// World and owned by the hook it adds; found through the World's services, it lives as long as the World.
class CameraUpdates {
public:
    /// The World's list, made (with its hook) when it has none yet.
    static CameraUpdates& Of(eng::World& world);
    /// The World's list, or null when no camera motor or controller was ever enabled there.
    static CameraUpdates* Find(const eng::World& world);

    /// A type enabled again moves to the end of the order.
    void AddMotorType(ICameraMotorType& type);
    void RemoveMotorType(ICameraMotorType& type);
    void AddController(CameraController& controller);
    void RemoveController(CameraController& controller);

private:
    explicit CameraUpdates(eng::World& world) : world_(world) {}
    void Run();

    eng::World& world_;
    std::vector<ICameraMotorType*> types_; // removed by their disabled hook, before they are freed
    std::vector<CameraController*> controllers_;
    // Snapshots while a pass runs: a step may enable, disable or destroy motors and controllers.
    std::vector<eng::Ref<ICameraMotorType>> runningTypes_;
    std::vector<eng::Ref<CameraController>> runningControllers_;
};

} // namespace Tavrin::Camera
