/*
 * Moves an agent over the walkable mesh, keeping its place in a Detour path corridor and copying
 * it to the Transform. Each Step first makes sure that the agent stands on the current mesh, then
 * takes in outside moves of the Transform, then follows the path or crosses a link, and last
 * derives the velocity and writes the Transform. position_ is the point on the mesh, baseOffset
 * below the Transform. Calls that use the corridor need placed_ to be true, which EnsurePlaced and
 * FollowTransform can both change.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/WalkMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cmath>
#include <type_traits>

namespace eng::nav {

namespace {

// Polygon arrays of std::uint32_t are handed to Detour as dtPolyRef below, which fails if Detour
// is built with 64-bit references.
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "polygon references are 32-bit");

/// Closer than this to the end of a complete path, the agent has arrived (Detour drops corners this close).
constexpr float ARRIVED = 0.01f;
/// An agent this close (or a step from it) to a link's start begins crossing it.
constexpr float LINK_TRIGGER = 0.1f;

// Detour reads three floats from here, so x, y and z must lie next to each other in Vector3.
const float* Ptr(const Vector3& v) {
    return &v.x;
}

Vector3 FromPtr(const float* f) {
    return {f[0], f[1], f[2]};
}

float HorizontalDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

NavAgent::NavAgent() {
    // Lets RefreshCorners resize to MAX_CORNERS on each step without allocating.
    corners_.reserve(MAX_CORNERS);
}

NavAgent::~NavAgent() = default;

void NavAgent::OnEnabled() {
    EnsurePlaced();
}

void NavAgent::OnDisabled() {
    // Comes before placed_ is cleared, since ClearPath resets the corridor only while the agent is
    // placed. Dropping mesh_ afterwards makes the next EnsurePlaced see a new mesh and place the
    // agent afresh.
    ClearPath();
    link_.reset();
    placed_ = false;
    mesh_.reset();
    velocity_ = desired_ = drive_ = Vector3::zero;
}

void NavAgent::OnUpdate() {
    Step(GetWorld().GetTime().deltaTime);
}

bool NavAgent::EnsurePlaced() {
    const Navigation* nav = Navigation::Of(GetWorld());
    std::shared_ptr<const WalkMesh> current = nav ? nav->Mesh() : nullptr;
    if (current != mesh_) {
        // Another mesh: polygons of the old one mean nothing on it. Keep the destination and plan again there.
        const bool hadPath = hasPath_;
        mesh_ = std::move(current);
        // Cleared before ClearPath, so that it does not reset the corridor with a polygon of the
        // old mesh.
        placed_ = false;
        link_.reset();
        ClearPath();
        if (mesh_ && PlaceAt(GetTransform().Position() - Vector3::up * baseOffset) && hadPath) Replan();
        return placed_;
    }
    if (!mesh_) return false;
    if (placed_) return true;
    // Off the mesh until now (put beside it): on it again, the path it kept is planned from here.
    if (PlaceAt(GetTransform().Position() - Vector3::up * baseOffset) && hasPath_) Replan();
    return placed_;
}

// Puts the agent on the nearest polygon, with polygon 0 meaning that none was found. The corridor
// shrinks to that one polygon, while hasPath_ stays as it was: a caller that wants to keep the
// path must call Replan. Needs mesh_ to be set.
bool NavAgent::PlaceAt(Vector3 at) {
    Vector3 onMesh;
    const std::uint32_t polygon = mesh_->NearestPolygon(at, onMesh);
    if (polygon == 0) {
        placed_ = false;
        return false;
    }
    if (!corridor_) {
        corridor_ = std::make_unique<dtPathCorridor>();
        corridor_->init(WalkMesh::MAX_PATH_POLYGONS);
    }
    corridor_->reset(polygon, Ptr(onMesh));
    position_ = onMesh;
    placed_ = true;
    WriteTransform();
    return true;
}

// Notices that something else moved the Transform by comparing it with what was last written. The
// limit is on the squared distance, so moves up to 0.0001 are ignored. A real move abandons any
// link and can end off the mesh, which is why callers test placed_ again afterwards.
void NavAgent::FollowTransform() {
    if (!updatePosition || !placed_) return;
    const Vector3 now = GetTransform().Position();
    if ((now - written_).SqrMagnitude() <= 1e-8f) return;
    link_.reset();
    if (PlaceAt(now - Vector3::up * baseOffset) && hasPath_) Replan();
}

// Plans from the current polygon to destination_. Unlike SetDestination, it gives up the path when
// none is found.
bool NavAgent::Replan() {
    Vector3 end;
    const PathStatus status = mesh_->FindCorridor(corridor_->getFirstPoly(), position_, destination_, scratch_, end);
    if (status == PathStatus::Invalid) {
        ClearPath();
        return false;
    }
    corridor_->setCorridor(Ptr(end), scratch_.data(), static_cast<int>(scratch_.size()));
    status_ = status;
    hasPath_ = true;
    RefreshCorners();
    return true;
}

void NavAgent::RefreshCorners() {
    // findCorners writes up to MAX_CORNERS points straight into the vector, so it is opened to
    // full size first and cut to the real count after.
    corners_.resize(MAX_CORNERS);
    const int count = corridor_->findCorners(&corners_.front().x, cornerFlags_.data(), cornerPolygons_.data(),
                                             MAX_CORNERS, &mesh_->Query(), &mesh_->Filter());
    corners_.resize(static_cast<std::size_t>(count));
    // With corners 3 and 5 ahead on a straight line and the target at 9 beyond them, this gives 3
    // + 2 + 4 = 9.
    float remaining = 0.0f;
    Vector3 from = position_;
    for (Vector3 c : corners_) {
        remaining += Vector3::Distance(from, c);
        from = c;
    }
    // findCorners stops at a link or at MAX_CORNERS; the rest is counted as a straight line.
    if (count > 0 && !(cornerFlags_[static_cast<std::size_t>(count - 1)] & DT_STRAIGHTPATH_END))
        remaining += Vector3::Distance(from, FromPtr(corridor_->getTarget()));
    remaining_ = remaining;
}

// Leaves link_ and drive_ alone: a crossing under way goes on, and a walking agent brakes to a
// halt. The corridor shrinks to the polygon the agent is on.
void NavAgent::ClearPath() {
    hasPath_ = false;
    status_ = PathStatus::Invalid;
    corners_.clear();
    remaining_ = 0.0f;
    replanAfterLink_ = false;
    if (corridor_ && placed_) corridor_->reset(corridor_->getFirstPoly(), Ptr(position_));
}

void NavAgent::Step(float dt) {
    if (!EnsurePlaced()) {
        velocity_ = desired_ = drive_ = Vector3::zero;
        return;
    }
    FollowTransform();
    // Written so that NaN is turned away too; Apply divides by dt.
    if (!placed_ || !(dt > 0.0f)) return;
    const Vector3 before = position_;
    if (link_)
        StepLink(dt);
    else
        StepPath(dt);
    Apply(before, dt);
}

void NavAgent::StepPath(float dt) {
    desired_ = Vector3::zero;
    bool toEnd = false; // steering at the last corner of the path
    if (hasPath_ && !corners_.empty() && !stopped_) {
        const Vector3 steer = corners_.front();
        const bool toLink = cornerFlags_[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION;
        // The longer of one step and LINK_TRIGGER, so a fast agent does not step over the link's
        // start: speed 4 at dt 0.05 gives 0.2, at dt 0.02 the step is 0.08 and 0.1 applies.
        const float reach = speed * dt > LINK_TRIGGER ? speed * dt : LINK_TRIGGER;
        // StartLink stands last because it changes the corridor when it succeeds.
        if (toLink && HorizontalDistance(position_, steer) <= reach && StartLink(cornerPolygons_[0])) {
            StepLink(dt);
            return;
        }
        toEnd = corners_.size() == 1 && (cornerFlags_[0] & DT_STRAIGHTPATH_END);
        if (remaining_ > stoppingDistance) {
            float want = speed;
            // Without the end among the corners, remaining_ is partly an estimate, so the agent
            // does not brake for it.
            const bool endKnown = cornerFlags_[corners_.size() - 1] & DT_STRAIGHTPATH_END;
            if (autoBraking && endKnown) {
                // The speed from which braking at `acceleration` stops right at the stopping distance.
                const float brake = std::sqrt(2.0f * acceleration * (remaining_ - stoppingDistance));
                if (brake < want) want = brake;
            }
            const Vector3 toward = steer - position_;
            const float length = toward.Magnitude();
            if (length > 0.0f) desired_ = toward * (want / length);
        }
    }
    // Runs without a path as well: desired_ is then zero and the agent slows down at
    // `acceleration` instead of stopping dead.
    drive_ = Vector3::MoveTowards(drive_, desired_, acceleration * dt);
    const Vector3 step = drive_ * dt;
    if (step.SqrMagnitude() <= 0.0f) return;
    // The last leg ends at the end: a step past it stops there rather than sliding on.
    const bool lands = toEnd && step.Magnitude() >= Vector3::Distance(position_, corners_.front());
    const Vector3 target = lands ? corners_.front() : position_ + step;
    // Detour moves the point along the surface and holds it at the mesh's edges, so the position
    // read back can fall short of the target.
    corridor_->movePosition(Ptr(target), &mesh_->Query(), &mesh_->Filter());
    position_ = FromPtr(corridor_->getPos());
    if (!hasPath_) return;
    RefreshCorners();
    // No corners left means that the end is so close that findCorners dropped it.
    if (corners_.empty() || (lands && HorizontalDistance(position_, corners_.back()) < ARRIVED)) Arrived();
}

void NavAgent::Arrived() {
    // At the end, at rest: no momentum carries the agent past it.
    drive_ = Vector3::zero;
    // With a partial path hasPath_ remains true, and the empty corner list is what keeps StepPath
    // from steering again.
    corners_.clear();
    remaining_ = 0.0f;
    // A partial path stays set: the agent stands at its end, short of where it was sent.
    if (status_ == PathStatus::Complete) ClearPath();
}

bool NavAgent::StartLink(std::uint32_t polygon) {
    dtPolyRef refs[2];
    float start[3], end[3];
    // On success the corridor already begins beyond the link, while position_ is still at its near
    // side. The two agree again in FinishLink.
    if (!corridor_->moveOverOffmeshConnection(polygon, refs, start, end, &mesh_->Query())) return false;
    link_ = Link{FromPtr(start), FromPtr(end)};
    return true;
}

// Moves in a straight line without the corridor, as there is no mesh under a link. The drive is
// zeroed, so the agent starts from rest on the far side. With automatic crossing off it waits here
// for CompleteOffMeshLink.
void NavAgent::StepLink(float dt) {
    desired_ = Vector3::zero;
    drive_ = Vector3::zero;
    if (!autoTraverseOffMeshLink || stopped_) return;
    const Vector3 toward = link_->end - position_;
    const float length = toward.Magnitude();
    if (length > 0.0f) desired_ = toward * (speed / length);
    position_ = Vector3::MoveTowards(position_, link_->end, speed * dt);
    if (Vector3::Distance(position_, link_->end) <= 1e-4f) FinishLink();
}

// Needs link_ to be set, and reads its end before dropping it. A destination given during the
// crossing is planned now, from the far side. Writing the Transform is left to the caller.
void NavAgent::FinishLink() {
    position_ = link_->end;
    link_.reset();
    if (replanAfterLink_) {
        replanAfterLink_ = false;
        Replan();
    } else if (hasPath_) {
        RefreshCorners();
        if (corners_.empty()) Arrived();
    }
}

void NavAgent::CompleteOffMeshLink() {
    if (!link_) return;
    FinishLink();
    WriteTransform();
}

std::optional<NavAgent::LinkCrossing> NavAgent::CurrentOffMeshLink() const {
    if (!link_) return std::nullopt;
    return LinkCrossing{link_->start, link_->end};
}

void NavAgent::Apply(Vector3 before, float dt) {
    // The velocity is what the agent did, not what it wanted: blocked by an edge, it is slower.
    velocity_ = (position_ - before) / dt;
    if (updateRotation) {
        const Vector3 flat{velocity_.x, 0.0f, velocity_.z};
        // Skips the turn when there is hardly any horizontal motion, which gives no direction to
        // face.
        if (flat.SqrMagnitude() > 1e-8f) {
            Transform& t = GetTransform();
            t.SetRotation(Quaternion::RotateTowards(t.Rotation(), Quaternion::LookRotation(flat), angularSpeed * dt));
        }
    }
    WriteTransform();
}

void NavAgent::WriteTransform() {
    Transform& t = GetTransform();
    if (updatePosition) t.SetPosition(position_ + Vector3::up * baseOffset);
    // Read back rather than computed, so that rounding in the Transform is not mistaken for an
    // outside move.
    written_ = t.Position();
}

bool NavAgent::SetDestination(Vector3 target) {
    if (!EnsurePlaced()) return false;
    FollowTransform();
    if (!placed_) return false;
    const Vector3 previous = destination_;
    destination_ = target;
    if (link_) {
        // Planned from the link's end once it is crossed.
        replanAfterLink_ = true;
        hasPath_ = true;
        return true;
    }
    Vector3 end;
    const PathStatus status = mesh_->FindCorridor(corridor_->getFirstPoly(), position_, target, scratch_, end);
    if (status == PathStatus::Invalid) {
        // The corridor has not been touched yet, so a refused target leaves the agent on its
        // earlier path.
        destination_ = previous;
        return false;
    }
    corridor_->setCorridor(Ptr(end), scratch_.data(), static_cast<int>(scratch_.size()));
    status_ = status;
    hasPath_ = true;
    RefreshCorners();
    if (corners_.empty() && status_ == PathStatus::Complete) Arrived();
    return true;
}

bool NavAgent::SetPath(const Path& path) {
    if (!EnsurePlaced()) return false;
    FollowTransform();
    // An expired path.mesh locks to null, which cannot equal mesh_ while the agent is placed, so
    // paths over a discarded mesh are refused.
    if (!placed_ || path.status == PathStatus::Invalid || path.polygons.empty() || path.corners.empty() ||
        path.mesh.lock() != mesh_ || path.polygons.size() > static_cast<std::size_t>(WalkMesh::MAX_PATH_POLYGONS))
        return false;
    // The path no longer starts where the agent is, so its last corner is used as a destination to
    // plan for.
    if (link_ || path.polygons.front() != corridor_->getFirstPoly()) return SetDestination(path.corners.back());
    destination_ = path.corners.back();
    corridor_->setCorridor(Ptr(destination_), path.polygons.data(), static_cast<int>(path.polygons.size()));
    status_ = path.status;
    hasPath_ = true;
    RefreshCorners();
    if (corners_.empty() && status_ == PathStatus::Complete) Arrived();
    return true;
}

void NavAgent::ResetPath() {
    ClearPath();
}

bool NavAgent::Warp(Vector3 position) {
    const Navigation* nav = Navigation::Of(GetWorld());
    std::shared_ptr<const WalkMesh> current = nav ? nav->Mesh() : nullptr;
    if (!current) return false;
    Vector3 onMesh;
    // Tested before anything changes, so a failed warp leaves the agent as it was.
    if (current->NearestPolygon(position, onMesh) == 0) return false;
    mesh_ = std::move(current);
    link_.reset();
    placed_ = false;
    ClearPath();
    velocity_ = desired_ = drive_ = Vector3::zero;
    return PlaceAt(position);
}

// Ignored on a link, where the agent is off the mesh. The offset does not show in velocity_, as
// Step measures from a position taken after it.
void NavAgent::Move(Vector3 offset) {
    if (!EnsurePlaced() || link_) return;
    FollowTransform();
    if (!placed_) return;
    corridor_->movePosition(Ptr(position_ + offset), &mesh_->Query(), &mesh_->Filter());
    position_ = FromPtr(corridor_->getPos());
    if (hasPath_) RefreshCorners();
    WriteTransform();
}

// The end of the planned path, which for a partial one is short of destination_.
Vector3 NavAgent::PathEndPosition() const {
    return hasPath_ && corridor_ ? FromPtr(corridor_->getTarget()) : position_;
}

} // namespace eng::nav
