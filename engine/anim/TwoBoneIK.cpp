#include "engine/anim/TwoBoneIK.h"

#include "engine/anim/FastRotation.h"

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

    // The side the middle joint bends to: where it lies off the root-to-end line now (else the hint), turned with
    // that line onto the line to the target. Taking its side of the target line instead would flip a knee
    // backwards when the goal swings far from where the foot is.
    const Vector3 toMid = mid - root;
    const Vector3 endLine = (end - root).Normalized();
    const Vector3 line = endLine.SqrMagnitude() > 0.0f ? endLine : dir;
    Vector3 side = toMid - line * Vector3::Dot(toMid, line);
    if (side.Magnitude() < 1e-4f * upper) side = bendHint - line * Vector3::Dot(bendHint, line);
    side = anim_detail::FromToFast(line, dir) * side;
    side = side - dir * Vector3::Dot(side, dir);
    if (side.Magnitude() < 1e-6f) {
        side = Vector3::Cross(dir, Vector3::up);
        if (side.Magnitude() < 1e-6f) side = Vector3::Cross(dir, Vector3::right);
    }
    side = side.Normalized();

    const Vector3 midGoal = root + dir * (upper * cosRoot) + side * (upper * sinRoot);
    turns.rootTurn = anim_detail::FromToFast(toMid, midGoal - root);
    const Vector3 movedEnd = root + turns.rootTurn * (end - root);
    const Vector3 endGoal = root + dir * d;
    turns.midTurn = anim_detail::FromToFast(movedEnd - midGoal, endGoal - midGoal);
    return turns;
}

} // namespace eng
