#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/ControllerHit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Behavior;
class FieldRanges;

/// Where a character controller's move touched something: or'ed bits.
enum class CollisionFlags : std::uint8_t {
    None = 0,
    Sides = 1, ///< something it could not walk on blocked it sideways
    Above = 2, ///< something above it stopped it rising
    Below = 4, ///< it stands on something (or slid along ground it can walk on)
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags bit) {
    return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(bit)) != 0;
}

/// An upright capsule that walks: it moves only when Move is called, sliding along what it meets, climbing steps
/// up to `stepOffset` and slopes up to `slopeLimit`. It is a collider of the physics world like the others (rays
/// hit it, trigger volumes see it enter, dynamic bodies bump into it; it counts as a body of its own for
/// contacts), kept upright whatever its object's rotation: `height` along world up, scaled by the object's scale
/// on y, `radius` by the larger of its scales on x and z. Disabled, it leaves the world and Move does nothing.
///
/// The capsule keeps `skinWidth` away from every solid collider: it stands that far above the ground. Triggers
/// and the colliders of its own object are passed through.
class CharacterController : public Collider {
public:
    /// Steepest slope, in degrees from level, it walks up; steeper ground blocks it like a wall.
    float slopeLimit = 45.0f;
    /// Highest step, in metres, it climbs when it walks into one.
    float stepOffset = 0.3f;
    /// Gap, in metres, kept between the capsule and what it touches.
    float skinWidth = 0.08f;
    /// A move shorter than this, in metres, moves nothing.
    float minMoveDistance = 0.001f;
    /// Radius of the capsule, before scale.
    float radius = 0.5f;
    /// Height of the capsule, caps included, before scale; below twice the radius it is a sphere.
    float height = 2.0f;

    template <class V> void Fields(V& v) {
        v("slopeLimit", slopeLimit);
        v("stepOffset", stepOffset);
        v("skinWidth", skinWidth);
        v("minMoveDistance", minMoveDistance);
        v("radius", radius);
        v("height", height);
    }
    static void Ranges(FieldRanges& r);

    CharacterController();
    ~CharacterController() override;

    /// Moves the capsule by `displacement` (world metres) as far as the world lets it, and moves its object with
    /// it. The move goes in three passes: up by the rising part of the displacement, across by the level part
    /// (a few sweeps, each sliding the rest along the surface met; ground it can walk on is slid up, anything else
    /// only across), then down by the falling part, stopping on what is below. When walking across is blocked
    /// while the last move stood on the ground and the displacement does not rise, the passes are tried again
    /// lifted by `stepOffset`; that try is kept when it gets further and ends on ground it can walk on, no
    /// higher than `stepOffset` above the start. Returns, and keeps, the flags of what the move touched; raises
    /// the hooks of ControllerHooks. Disabled, outside a physics world, with a non-finite displacement or from
    /// inside its own hooks it does nothing and returns None. A displacement shorter than `minMoveDistance`
    /// moves nothing and leaves the flags and grounded state of the last move; its velocity is zero.
    CollisionFlags Move(Vector3 displacement);

    /// Whether the last move ended standing on something (its flags have Below).
    bool IsGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    /// The flags of the last move.
    CollisionFlags Flags() const { return flags_; }
    /// The last move's actual displacement divided by the frame time it was made in (the fixed step inside fixed
    /// steps); zero when that time was 0 (time scale 0) or no move was made yet.
    Vector3 Velocity() const { return velocity_; }

    /// Set `radius` and `height`; the capsule takes the new size at once.
    void SetRadius(float value) {
        radius = value;
        ShapeChanged();
    }
    void SetHeight(float value) {
        height = value;
        ShapeChanged();
    }

private:
    struct Receiver;

    void ScaledShape(Vector3 scale, ColliderShape& shape) const override;
    std::array<float, 3> ShapeFields() const override { return {radius, height, 0.0f}; }
    bool ActsAsBody() const override { return true; }
    bool Upright() const override { return true; }
    void Deliver();

    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
    bool delivering_ = false;
    std::vector<ControllerHit> hits_; // of the move in progress, kept for its capacity
    std::vector<Receiver> receivers_;
};

} // namespace eng
