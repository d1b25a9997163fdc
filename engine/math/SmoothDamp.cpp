/*
 * Moves a value towards a goal like a damped spring, one time step per call. The scalar form holds
 * the basic steps; the angle form only picks an equivalent goal and hands over to it, while the
 * vector forms repeat the steps per component but share one length cap and one overshoot test. The
 * only state between calls is the caller's velocity, which is read and then overwritten, so each
 * moving value needs its own.
 */
#include "engine/math/SmoothDamp.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace eng::math {

// The steps and their order are fixed: replays and tuned game feel depend on the exact float results.

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // The floor keeps the division below finite: a smoothTime of 0 gives omega = 20000.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling exp. For x = 1 it gives 1 / 2.715 = 0.3683, against a
    // true 0.3679.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // The spring chases a goal no further away than maxChange. From 0 towards 100 with maxSpeed 10
    // and smoothTime 0.5, change is clamped from -100 to -5 and target becomes 5.
    target = current - change;
    // Taken before velocity is overwritten, because the new velocity and the output both depend on
    // the old one.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Tested against the real goal, not the capped one. Equal sides mean the step went past: above
    // it when rising, at or below it when falling.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference 340 becomes -20, so the goal passed on is -10; exactly
    // 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return SmoothDamp(current, current + delta, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float changeX = current.x - target.x;
    float changeY = current.y - target.y;
    const Vector2 originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float maxChangeSq = maxChange * maxChange;
    const float sqrMagnitude = changeX * changeX + changeY * changeY;
    // Comparing squares avoids the root when the cap is not reached. An infinite cap never passes
    // this test, and a zero offset cannot either, so magnitude is never 0 in the division.
    if (sqrMagnitude > maxChangeSq) {
        const float magnitude = std::sqrt(sqrMagnitude);
        changeX = changeX / magnitude * maxChange;
        changeY = changeY / magnitude * maxChange;
    }
    target.x = current.x - changeX;
    target.y = current.y - changeY;
    const float tempX = (velocity.x + omega * changeX) * deltaTime;
    const float tempY = (velocity.y + omega * changeY) * deltaTime;
    velocity.x = (velocity.x - omega * tempX) * decay;
    velocity.y = (velocity.y - omega * tempY) * decay;
    Vector2 output{target.x + (changeX + tempX) * decay, target.y + (changeY + tempY) * decay};
    const float toGoalX = originalTarget.x - current.x;
    const float toGoalY = originalTarget.y - current.y;
    const float pastGoalX = output.x - originalTarget.x;
    const float pastGoalY = output.y - originalTarget.y;
    // The dot product is positive when the output lies beyond the goal along the direction of
    // travel. Sideways drift alone does not trigger the snap.
    if (toGoalX * pastGoalX + toGoalY * pastGoalY > 0.0f) {
        output = originalTarget;
        velocity = Vector2::zero;
    }
    return output;
}

// Follows the Vector2 form step for step with a third component, so a change to the arithmetic of
// one belongs in the other too.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float changeX = current.x - target.x;
    float changeY = current.y - target.y;
    float changeZ = current.z - target.z;
    const Vector3 originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float maxChangeSq = maxChange * maxChange;
    const float sqrMagnitude = changeX * changeX + changeY * changeY + changeZ * changeZ;
    // One shared factor keeps the direction: an offset of (0, 3, 4) with maxChange 1 becomes (0,
    // 0.6, 0.8).
    if (sqrMagnitude > maxChangeSq) {
        const float magnitude = std::sqrt(sqrMagnitude);
        changeX = changeX / magnitude * maxChange;
        changeY = changeY / magnitude * maxChange;
        changeZ = changeZ / magnitude * maxChange;
    }
    target.x = current.x - changeX;
    target.y = current.y - changeY;
    target.z = current.z - changeZ;
    const float tempX = (velocity.x + omega * changeX) * deltaTime;
    const float tempY = (velocity.y + omega * changeY) * deltaTime;
    const float tempZ = (velocity.z + omega * changeZ) * deltaTime;
    velocity.x = (velocity.x - omega * tempX) * decay;
    velocity.y = (velocity.y - omega * tempY) * decay;
    velocity.z = (velocity.z - omega * tempZ) * decay;
    Vector3 output{target.x + (changeX + tempX) * decay, target.y + (changeY + tempY) * decay,
                   target.z + (changeZ + tempZ) * decay};
    const float toGoalX = originalTarget.x - current.x;
    const float toGoalY = originalTarget.y - current.y;
    const float toGoalZ = originalTarget.z - current.z;
    const float pastGoalX = output.x - originalTarget.x;
    const float pastGoalY = output.y - originalTarget.y;
    const float pastGoalZ = output.z - originalTarget.z;
    if (toGoalX * pastGoalX + toGoalY * pastGoalY + toGoalZ * pastGoalZ > 0.0f) {
        output = originalTarget;
        velocity = Vector3::zero;
    }
    return output;
}

} // namespace eng::math
