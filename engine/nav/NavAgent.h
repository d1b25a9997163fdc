#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/nav/Path.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class dtPathCorridor;

namespace eng::nav {

class WalkMesh;

/// Moves its object along paths over the World's walkable mesh (see Navigation): it keeps a corridor of polygons to
/// its destination, steers to the next corner at up to `speed`, changing velocity by at most `acceleration` per
/// second, slides along the mesh's edges, and turns to face where it goes. Agents do not avoid each other.
///
/// It stands on the mesh at a simulated position (NextPosition()) that it copies to its transform, plus `baseOffset`
/// up, while `updatePosition` holds; moving the transform by other means places the agent where it was put (and
/// replans to its destination). Without a mesh, or off it, it stays where it is, has no path, and every command that
/// needs the mesh returns false.
///
/// It steps in its update (Step(deltaTime)); paths are computed inside the call that asks, so a path is never pending.
/// A path that crosses a NavLink is followed over it in a straight line at `speed` when `autoTraverseOffMeshLink`,
/// otherwise the agent waits at the link's start until CompleteOffMeshLink().
class NavAgent : public Behavior {
public:
    /// Top speed along the path, m/s.
    float speed = 3.5f;
    /// Turning speed towards the direction of travel, degrees per second.
    float angularSpeed = 120.0f;
    /// Most change of velocity, m/s², speeding up and braking alike.
    float acceleration = 8.0f;
    /// The agent stops once the rest of its path is this short, metres.
    float stoppingDistance = 0.0f;
    /// Slows down before the end of the path so as to stop there (at `acceleration`); without it the agent runs
    /// at full speed until the stopping distance, then brakes.
    bool autoBraking = true;
    /// Size of the agent, metres (the mesh is cut for its build's agent size; these are kept for the owner).
    float radius = 0.5f;
    float height = 2.0f;
    /// Height of the transform above the agent's point on the mesh.
    float baseOffset = 0.0f;
    /// Whether the agent writes its position to the transform, and turns it to face its velocity.
    bool updatePosition = true;
    bool updateRotation = true;
    /// Kept for the owner: the mesh is always upright, so there is no up axis to follow.
    bool updateUpAxis = true;
    /// Crosses links by itself; otherwise waits at their start for CompleteOffMeshLink().
    bool autoTraverseOffMeshLink = true;
    /// Quality of obstacle avoidance (0 none to 4 best), kept for the owner: agents do not avoid each other yet.
    std::int32_t avoidanceQuality = 3;

    template <class V> void Fields(V& v) {
        v("speed", speed);
        v("angularSpeed", angularSpeed);
        v("acceleration", acceleration);
        v("stoppingDistance", stoppingDistance);
        v("autoBraking", autoBraking);
        v("radius", radius);
        v("height", height);
        v("baseOffset", baseOffset);
        v("updatePosition", updatePosition);
        v("updateRotation", updateRotation);
        v("updateUpAxis", updateUpAxis);
        v("autoTraverseOffMeshLink", autoTraverseOffMeshLink);
        v("avoidanceQuality", avoidanceQuality);
    }

    NavAgent();
    ~NavAgent() override;

    /// Places the agent on the mesh where its transform stands (when there is a mesh and it is near).
    void OnEnabled() override;
    /// Takes it off the mesh: no path, no velocity.
    void OnDisabled() override;
    void OnUpdate() override;
    /// Moves the agent by `dt` seconds along its path (its update does this every frame).
    void Step(float dt);

    /// Plans a path from where the agent stands to `target` (matched to the mesh) and follows it. False, with the
    /// current path kept, when there is no mesh or the agent or `target` is not near it. A partial path is followed
    /// to its end, where the agent waits with the path still set.
    bool SetDestination(Vector3 target);
    /// Follows a path computed for this agent's mesh; a path starting elsewhere than the agent's polygon is planned
    /// again from the agent to its end. False for an Invalid path or one of another mesh.
    bool SetPath(const Path& path);
    /// Drops the path; the agent brakes to a stop.
    void ResetPath();
    /// Puts the agent at the point of the mesh nearest to `position` (and the transform there, with
    /// `updatePosition`), without a path and at rest. False when there is no mesh or `position` is not near it.
    bool Warp(Vector3 position);
    /// Moves the agent at once by `offset` over the mesh (sliding along its edges), keeping its path.
    void Move(Vector3 offset);

    /// A stopped agent keeps its path but brakes to a stop; un-stopped, it goes on.
    bool IsStopped() const { return stopped_; }
    void SetStopped(bool stopped) { stopped_ = stopped; }
    bool HasPath() const { return hasPath_; }
    /// Always false: paths are computed synchronously.
    bool PathPending() const { return false; }
    /// Of the path being followed; Invalid without one.
    PathStatus Status() const { return hasPath_ ? status_ : PathStatus::Invalid; }
    /// Along the path from the agent to its end, metres; 0 without a path. Past a link the rest is counted straight.
    float RemainingDistance() const { return hasPath_ ? remaining_ : 0.0f; }
    /// The point last asked for (SetDestination), and where the path to it ends on the mesh.
    Vector3 Destination() const { return destination_; }
    Vector3 PathEndPosition() const;
    /// Velocity over the last step, m/s.
    Vector3 Velocity() const { return velocity_; }
    /// The velocity it steers towards: to the next corner at the speed it wants; zero when stopped or arrived.
    Vector3 DesiredVelocity() const { return desired_; }
    /// Its point on the mesh (the transform's position minus `baseOffset`, while it writes the transform).
    Vector3 NextPosition() const { return position_; }
    bool IsOnNavMesh() const { return placed_; }
    /// The corners ahead, nearest first, up to the end of the path or the first link.
    const std::vector<Vector3>& SteeringCorners() const { return corners_; }

    /// A link being crossed: where it starts and ends.
    struct LinkCrossing {
        Vector3 start;
        Vector3 end;
    };
    bool IsOnOffMeshLink() const { return link_.has_value(); }
    std::optional<LinkCrossing> CurrentOffMeshLink() const;
    /// Ends the crossing of a link at once: the agent stands at its end and goes on along its path.
    void CompleteOffMeshLink();

private:
    /// Corners looked at: enough for the remaining distance of any path a level holds in practice.
    static constexpr int MAX_CORNERS = 32;

    struct Link {
        Vector3 start;
        Vector3 end;
    };

    /// Follows the World's mesh and places the agent on it; false when it is not on a mesh.
    bool EnsurePlaced();
    /// Places the agent at `at` (matched to the mesh); false when it is not near it.
    bool PlaceAt(Vector3 at);
    /// A transform moved by someone else (with updatePosition): the agent goes where it was put.
    void FollowTransform();
    /// Plans again from where the agent stands to `destination_`; false (path dropped) when that fails.
    bool Replan();
    void RefreshCorners();
    void StepPath(float dt);
    void StepLink(float dt);
    bool StartLink(std::uint32_t polygon);
    void FinishLink();
    void Arrived();
    void Apply(Vector3 before, float dt);
    void WriteTransform();
    void ClearPath();

    std::shared_ptr<const WalkMesh> mesh_;
    std::unique_ptr<dtPathCorridor> corridor_;
    std::vector<std::uint32_t> scratch_;
    std::vector<Vector3> corners_;
    std::array<unsigned char, MAX_CORNERS> cornerFlags_{};
    std::array<std::uint32_t, MAX_CORNERS> cornerPolygons_{};
    std::optional<Link> link_;
    Vector3 position_;
    Vector3 velocity_; // what the last step did
    Vector3 drive_;    // what the agent steers with: desired_ reached at `acceleration`
    Vector3 desired_;
    Vector3 destination_;
    Vector3 written_; // the transform's position as the agent last left it
    float remaining_ = 0.0f;
    PathStatus status_ = PathStatus::Invalid;
    bool placed_ = false;
    bool hasPath_ = false;
    bool stopped_ = false;
    bool replanAfterLink_ = false;
};

} // namespace eng::nav
