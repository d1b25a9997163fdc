#include "engine/anim/TwoBoneIK.h"

#include <cmath>

namespace eng {

TwoBoneTurns SolveTwoBone(Vector3 root, Vector3 mid, Vector3 end, Vector3 target, Vector3 bendHint) {
    TwoBoneTurns turns;
    const float upper = (mid - root).Magnitude();
    const float lower = (end - mid).Magnitude();
    const Vector3 toTarget = target - root;
    const float distance = toTarget.Magnitude();
    if (!(distance > 1e-6f) || !(upper > 1e-6f) || !(lower > 1e-6f)) return turns;
    const Vector3 dir = toTarget / distance;

    const float shortest = std::fabs(upper - lower);
    const float longest = upper + lower;
    const float d = distance < shortest ? shortest : (distance > longest ? longest : distance);
    float cosRoot = (upper * upper + d * d - lower * lower) / (2.0f * upper * d);
    cosRoot = cosRoot < -1.0f ? -1.0f : (cosRoot > 1.0f ? 1.0f : cosRoot);
    const float sinRoot = std::sqrt(1.0f - cosRoot * cosRoot);

    // The bend plane: where the middle joint lies off the root-to-target line now, else the hint, else any side.
    const Vector3 toMid = mid - root;
    Vector3 side = toMid - dir * Vector3::Dot(toMid, dir);
    if (side.Magnitude() < 1e-4f * upper) side = bendHint - dir * Vector3::Dot(bendHint, dir);
    if (side.Magnitude() < 1e-6f) {
        side = Vector3::Cross(dir, Vector3::up);
        if (side.Magnitude() < 1e-6f) side = Vector3::Cross(dir, Vector3::right);
    }
    side = side.Normalized();

    const Vector3 midGoal = root + dir * (upper * cosRoot) + side * (upper * sinRoot);
    turns.rootTurn = Quaternion::FromToRotation(toMid, midGoal - root);
    const Vector3 movedEnd = root + turns.rootTurn * (end - root);
    const Vector3 endGoal = root + dir * d;
    turns.midTurn = Quaternion::FromToRotation(movedEnd - midGoal, endGoal - midGoal);
    return turns;
}

} // namespace eng
