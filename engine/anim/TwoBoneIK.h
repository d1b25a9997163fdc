#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

/// The turns that bring a two-bone chain's end to a target: `rootTurn` turns the first bone (and everything
/// below it) about the root joint, `midTurn` then turns the second bone about the middle joint; both are world
/// rotations, applied as `turn * worldRotation`.
struct TwoBoneTurns {
    Quaternion rootTurn;
    Quaternion midTurn;
};

/// Solves a two-bone chain (upper leg, lower leg; upper arm, lower arm) analytically, bone lengths kept: the end
/// reaches `target` when it lies within reach (from |a - b| to a + b of the root, a and b the bone lengths);
/// beyond that the chain straightens and points at it, its end as near as it gets; nearer than |a - b| it folds
/// as far as it can. The middle joint bends in the plane it bends in now; a chain that is straight bends towards
/// `bendHint` (forward for a knee, backward for an elbow). A target on the root changes nothing.
TwoBoneTurns SolveTwoBone(Vector3 root, Vector3 mid, Vector3 end, Vector3 target, Vector3 bendHint);

} // namespace eng
