#pragma once

#include "engine/math/Vector3.h"

namespace eng {

class CharacterController;
class Collider;

/// What a character controller touched in one move.
struct ControllerHit {
    CharacterController* controller = nullptr; ///< the controller that moved
    Collider* collider = nullptr;              ///< what it touched
    Vector3 point;                             ///< world point of the touched surface
    Vector3 normal;                            ///< outward unit normal of that surface there
    Vector3 moveDirection;                     ///< unit direction of the whole displacement asked of the move
    float moveLength = 0.0f;                   ///< metres the capsule had moved in this move when it touched
};

/// The hook of a behaviour that wants to hear what its object's character controller touches. A Behavior that
/// also derives from ControllerHooks is told, inside CharacterController::Move, once for every collider the
/// move touched (with the first touch), in the order they were touched, while it is enabled on an object active
/// in the hierarchy. By then the move is done: the controller's position, velocity, flags and grounded state are
/// those of this move. A Move called from the hook does nothing. An exception escaping the hook is logged with
/// the behaviour's object and ends only that call.
class ControllerHooks {
public:
    virtual ~ControllerHooks() = default;

    virtual void OnControllerHit(const ControllerHit& hit) { (void)hit; }
};

} // namespace eng
