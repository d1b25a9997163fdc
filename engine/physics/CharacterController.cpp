#include "engine/physics/CharacterController.h"

#include "engine/core/Guarded.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <optional>

namespace eng {

namespace {

// Sweeps of one sideways pass: each slides what is left along the surface met.
constexpr int SLIDE_SWEEPS = 4;
// Planes one sideways pass remembers, to slide along the crease of two and stop in the corner of three.
constexpr int SLIDE_PLANES = 3;
// Left between the skin and what it touched, against rounding (metres). Bullet's sweeps stop within a
// millimetre short of the contact already.
constexpr float BACKOFF = 1e-4f;
// Shorter sweeps are not made (metres).
constexpr float SHORTEST = 1e-5f;
// The look at the surface beside a contact on the lower cap: from this far above it (more than the 4 cm by which
// Bullet rounds the edges of boxes, which puts the contact below the face), and this far to either side of it
// (metres).
constexpr float PROBE_ABOVE = 0.05f;
constexpr float PROBE_IN = 0.002f;
// A step try may end this much above `stepOffset` (metres), for the rounding of the sweeps.
constexpr float CLIMB_TOLERANCE = 1e-3f;
constexpr float DEGREES = 3.14159265358979f / 180.0f;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
float NonNegative(float v) {
    return v > 0.0f ? v : 0.0f; // NaN too
}

// One try at a move: the capsule's centre as it goes, and what it met.
struct Try {
    Vector3 position;
    CollisionFlags flags = CollisionFlags::None;
    float travelled = 0.0f;
    bool blocked = false; // the sideways pass met something it could not walk on
    bool landed = false;  // the down pass ended on something
    bool landedWalkable = false;
    float landedAt = 0.0f;    // height of the contact it landed on
    std::size_t firstHit = 0; // its hits in the controller's list
};

// The sweeps of one move.
class Mover {
public:
    Mover(PhysicsWorld& physics, const SceneObject& self, float radius, float halfSegment, float cosLimit,
          Vector3 direction, std::vector<ControllerHit>& hits)
        : physics_(physics), self_(self), radius_(radius), halfSegment_(halfSegment), cosLimit_(cosLimit),
          direction_(direction), hits_(hits) {}

    // Up by `rise`; returns how far it went.
    float Up(Try& t, float rise, float asked) {
        if (rise <= SHORTEST) return 0.0f;
        const auto hit = Sweep(t.position, Vector3::up, rise);
        const float moved = hit ? Advance(hit->distance) : rise;
        t.position += Vector3::up * moved;
        t.travelled += moved;
        if (hit) {
            Record(*hit, t);
            if (moved < asked) t.flags = t.flags | CollisionFlags::Above;
        }
        return moved;
    }

    void Across(Try& t, Vector3 motion) {
        const Vector3 original = motion;
        Vector3 planes[SLIDE_PLANES];
        int planeCount = 0;
        for (int sweep = 0; sweep < SLIDE_SWEEPS; ++sweep) {
            const float length = motion.Magnitude();
            if (!(length > SHORTEST)) return;
            const Vector3 dir = motion / length;
            const auto hit = Sweep(t.position, dir, length);
            if (!hit) {
                t.position += motion;
                t.travelled += length;
                return;
            }
            const float moved = Advance(hit->distance);
            t.position += dir * moved;
            t.travelled += moved;
            Record(*hit, t);
            Vector3 plane;
            if (hit->normal.y >= cosLimit_) {
                // Ground it can walk on: slid up along.
                plane = hit->normal;
                t.flags = t.flags | CollisionFlags::Below;
            } else {
                // Anything else is a wall, whatever its lean: slid along across, never up.
                plane = Vector3{hit->normal.x, 0.0f, hit->normal.z}.Normalized();
                if (plane.SqrMagnitude() == 0.0f) plane = hit->normal;
                t.flags = t.flags | CollisionFlags::Sides;
                t.blocked = true;
            }
            motion = dir * (length - moved);
            motion -= plane * Vector3::Dot(motion, plane);
            if (planeCount == SLIDE_PLANES) return;
            for (int i = 0; i < planeCount; ++i) {
                if (Vector3::Dot(motion, planes[i]) >= 0.0f) continue;
                // Into an earlier plane as well: along the crease of the two, or nowhere.
                const Vector3 crease = Vector3::Cross(plane, planes[i]).Normalized();
                motion = crease * Vector3::Dot(motion, crease);
            }
            planes[planeCount++] = plane;
            // Never back against the way asked: that would jitter in corners.
            if (Vector3::Dot(motion, original) <= 0.0f) return;
        }
    }

    void Down(Try& t, float fall) {
        if (fall <= SHORTEST) return;
        const auto hit = Sweep(t.position, Vector3::down, fall);
        const float moved = hit ? Advance(hit->distance) : fall;
        t.position += Vector3::down * moved;
        t.travelled += moved;
        if (!hit) return;
        Record(*hit, t);
        t.flags = t.flags | CollisionFlags::Below;
        t.landed = true;
        t.landedAt = hit->point.y;
        t.landedWalkable = Walkable(*hit, t.position);
    }

private:
    std::optional<RaycastHit> Sweep(Vector3 center, Vector3 dir, float distance) {
        const Vector3 half = Vector3::up * halfSegment_;
        return physics_.CapsuleCast(center - half, center + half, radius_, dir, distance, ALL_LAYERS,
                                    QueryTriggers::Ignore, &self_);
    }
    static float Advance(float distance) { return distance > BACKOFF ? distance - BACKOFF : 0.0f; }

    void Record(const RaycastHit& hit, const Try& t) {
        hits_.push_back({nullptr, hit.collider, hit.point, hit.normal, direction_, t.travelled});
    }

    // Whether what the capsule came down on is ground it can walk on. Landing on an edge, the lower cap gives a
    // normal leaning between the two faces: it stands on the edge of walkable ground when the surface just
    // beside the contact, on either side, is walkable.
    bool Walkable(const RaycastHit& hit, Vector3 center) const {
        if (hit.normal.y >= cosLimit_) return true;
        const float bottom = center.y - halfSegment_;
        if (!(hit.point.y < bottom)) return false;
        const Vector3 in = Vector3{center.x - hit.point.x, 0.0f, center.z - hit.point.z}.Normalized();
        for (float side : {1.0f, -1.0f}) {
            const Vector3 origin = hit.point + Vector3::up * PROBE_ABOVE + in * (side * PROBE_IN);
            const auto below = physics_.RaycastCollider(*hit.collider, Ray(origin, Vector3::down), 2.0f * PROBE_ABOVE);
            if (below && below->normal.y >= cosLimit_) return true;
        }
        return false;
    }

    PhysicsWorld& physics_;
    const SceneObject& self_;
    float radius_;
    float halfSegment_;
    float cosLimit_;
    Vector3 direction_;
    std::vector<ControllerHit>& hits_;
};

} // namespace

struct CharacterController::Receiver {
    std::shared_ptr<const void> life;
    Behavior* behavior;
    ControllerHooks* hooks;
};

CharacterController::CharacterController() {
    hits_.reserve(8);
}

CharacterController::~CharacterController() = default;

void CharacterController::Ranges(FieldRanges& r) {
    r.Between("slopeLimit", 0.0f, 180.0f);
    r.AtLeast("stepOffset", 0.0f).AtLeast("skinWidth", 0.0f).AtLeast("minMoveDistance", 0.0f);
    r.AtLeast("radius", 0.0f).AtLeast("height", 0.0f);
}

void CharacterController::ScaledShape(Vector3 scale, ColliderShape& shape) const {
    shape.kind = ColliderShape::Kind::Capsule;
    shape.axis = 1;
    shape.radius = std::fabs(radius) * (scale.x > scale.z ? scale.x : scale.z);
    const float half = std::fabs(height) * scale.y * 0.5f - shape.radius;
    shape.halfSegment = half > 0.0f ? half : 0.0f;
}

CollisionFlags CharacterController::Move(Vector3 displacement) {
    PhysicsWorld* physics = Physics();
    if (delivering_ || !physics || !IsActiveAndEnabled() || !Finite(displacement)) return CollisionFlags::None;
    const float dt = GetWorld().GetTime().deltaTime;
    const float length = displacement.Magnitude();
    if (length < minMoveDistance || length == 0.0f) {
        velocity_ = Vector3::zero;
        return CollisionFlags::None;
    }
    Transform& transform = GetTransform();
    const Vector3 scale = transform.LossyScale();
    ColliderShape shape;
    ScaledShape({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}, shape);
    const Vector3 start = transform.TransformPoint(center);
    const float skin = NonNegative(skinWidth);
    if (!Finite(start) || !std::isfinite(shape.radius + shape.halfSegment + skin)) return CollisionFlags::None;
    const float limit = slopeLimit > 180.0f ? 180.0f : NonNegative(slopeLimit);
    // A hair below the limit's cosine, so that a slope of exactly the limit is walked up.
    const float cosLimit = std::cos(limit * DEGREES) - 1e-5f;
    const float step = NonNegative(stepOffset);

    const float rise = NonNegative(displacement.y);
    const float fall = NonNegative(-displacement.y);
    const Vector3 across{displacement.x, 0.0f, displacement.z};

    hits_.clear();
    // The capsule swept is the one with its skin: what it touches stays a skin away from the capsule itself.
    Mover mover(*physics, Object(), shape.radius + skin, shape.halfSegment, cosLimit, displacement / length, hits_);
    Try plain;
    plain.position = start;
    mover.Up(plain, rise, rise);
    mover.Across(plain, across);
    mover.Down(plain, fall);
    Try chosen = plain;

    // A step is looked for only from the ground, and measured from the lowest point of the capsule at the start:
    // measured from the last contact, a step taken a little at a time from its edge would climb anything.
    if (plain.blocked && plain.landed && step > 0.0f && rise == 0.0f) {
        Try lifted;
        lifted.position = start;
        lifted.firstHit = hits_.size();
        // Lifted by what the step allows, and down by as much again: what it meets above is not the move's Above.
        const float lift = mover.Up(lifted, step, 0.0f);
        mover.Across(lifted, across);
        mover.Down(lifted, fall + lift);
        auto level = [&](const Try& t) {
            const Vector3 d = t.position - start;
            return d.x * d.x + d.z * d.z;
        };
        const float lowest = start.y - shape.halfSegment - shape.radius - skin;
        const float climb = lifted.landed ? lifted.landedAt - lowest : lifted.position.y - start.y;
        const bool kept = (lifted.landed ? lifted.landedWalkable : true) && climb <= step + CLIMB_TOLERANCE &&
                          level(lifted) > level(plain) + SHORTEST * SHORTEST;
        if (kept) {
            hits_.erase(hits_.begin(), hits_.begin() + static_cast<std::ptrdiff_t>(lifted.firstHit));
            chosen = lifted;
        } else {
            hits_.resize(lifted.firstHit);
        }
    }

    const Vector3 moved = chosen.position - start;
    transform.SetPosition(transform.Position() + moved);
    velocity_ = dt > 0.0f ? moved / dt : Vector3::zero;
    flags_ = chosen.flags;
    Deliver();
    return flags_;
}

void CharacterController::Deliver() {
    if (hits_.empty()) return;
    receivers_.clear();
    const auto& components = Object().Components();
    // The first component is the transform.
    for (std::size_t i = 1; i < components.size(); ++i) {
        auto* hooks = dynamic_cast<ControllerHooks*>(components[i].get());
        auto* behavior = hooks ? dynamic_cast<Behavior*>(components[i].get()) : nullptr;
        if (behavior) receivers_.push_back({components[i], behavior, hooks});
    }
    if (receivers_.empty()) return;
    delivering_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{delivering_};
    for (std::size_t h = 0; h < hits_.size(); ++h) {
        ControllerHit hit = hits_[h];
        // Each collider once, with its first touch.
        bool seen = false;
        for (std::size_t k = 0; k < h && !seen; ++k)
            seen = hits_[k].collider == hit.collider;
        if (seen) continue;
        hit.controller = this;
        for (const Receiver& r : receivers_)
            if (r.behavior->IsActiveAndEnabled() && !r.behavior->IsDestroyed())
                Guarded(GetWorld().GetLog(), "controller hit", *r.behavior, [&] { r.hooks->OnControllerHit(hit); });
    }
    receivers_.clear();
}

} // namespace eng
