/*
 * One coroutine carries the whole glide: it checks the setup, records the starting pose, moves the
 * object a step per frame and finishes with the switches that its options ask for. Between frames
 * it holds references and not raw pointers, and resolves them again after each wait, since the
 * scene may change meanwhile. Failures are raised as configuration errors that begin with the
 * caller's name.
 */
#include "game/levels/IntroCamGlide.h"

#include "game/common/ConfigurationError.h"

#include "engine/core/NumberText.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <fmt/format.h>

namespace Tavrin::Core {

namespace {

constexpr const char* PLAYER_SIGHT = "Player Sight";

std::string Text(eng::Vector3 v) {
    return VectorText(v.x, v.y, v.z);
}

/// The object, or a ConfigurationError when it was destroyed while the glide ran.
eng::SceneObject& Live(const eng::Ref<eng::SceneObject>& object, const IntroCamGlide& how, const char* what) {
    if (eng::SceneObject* live = object.Get()) return *live;
    throw ConfigurationError(fmt::format("{}: {} was destroyed during the glide", how.who, what));
}

} // namespace

std::string VectorText(float x, float y, float z) {
    return fmt::format("({}, {}, {})", eng::FormatFloat(x), eng::FormatFloat(y), eng::FormatFloat(z));
}

// The parameters are by value, so the coroutine keeps its own copies after the caller has
// returned.
eng::Routine GlideToParent(eng::World* world, eng::Ref<eng::SceneObject> objToMove, Easing::EaseType easing,
                           float duration, IntroCamGlide how) {
    eng::SceneObject* moved = objToMove.Get();
    if (moved == nullptr) throw ConfigurationError(fmt::format("{}: objToMove is not set", how.who));
    eng::Transform* targetTrans = moved->GetTransform().Parent();
    if (targetTrans == nullptr)
        throw ConfigurationError(fmt::format("{}: '{}' has no parent to move to", how.who, moved->Path()));
    // Kept as a reference because targetTrans may dangle after the first wait; its position is
    // copied below, and its rotation is read afresh at each step.
    eng::Ref<eng::SceneObject> parent(&targetTrans->Object());

    const eng::Vector3 position1 = moved->GetTransform().Position();
    const eng::Vector3 position2 = targetTrans->Position();
    const eng::Quaternion rotation1 = moved->GetTransform().Rotation();
    const double initTime = world->GetTime().time;
    eng::Log& log = world->GetLog();
    if (how.logSteps) {
        log.Info(Text(position1));
        log.Info(Text(position2));
    }

    // A duration of 0 or less never enters the loop, so the division by duration below cannot be
    // by zero.
    while (world->GetTime().time - initTime < static_cast<double>(duration)) {
        eng::Transform& transform = Live(objToMove, how, "objToMove").GetTransform();
        const eng::Quaternion towards = Live(parent, how, "the parent").GetTransform().Rotation();
        // Subtracted in double and only then narrowed, which keeps the steps fine even when the
        // clock has run for long.
        const auto elapsed = static_cast<float>(world->GetTime().time - initTime);
        const float t = Easing::GetEase(easing, 0.0f, 1.0f, elapsed / duration);
        // With x going from 0 to 10, a t of 0.25 gives 2.5. An easing that leaves the range 0 to 1
        // would overshoot, as nothing clamps t.
        transform.SetPosition(position1 + (position2 - position1) * t);
        if (how.logSteps) {
            log.Info("obj to move");
            log.Info(transform.Object().Name());
        }
        transform.SetRotation(eng::Quaternion::LerpUnclamped(rotation1, towards, t));
        co_yield eng::Next;
    }

    eng::SceneObject& done = Live(objToMove, how, "objToMove");
    // The loop ends without a step at the full duration, so this closes the gap left by the last
    // frame.
    done.GetTransform().SetPosition(position2);
    if (how.showPlayerSight) {
        // Looked up before the glided object is switched off, so when the child is missing the
        // error leaves that object active at its destination.
        eng::Transform* sight = Live(parent, how, "the parent").GetTransform().Find(PLAYER_SIGHT);
        if (sight == nullptr)
            throw ConfigurationError(
                fmt::format("{}: '{}' has no child \"{}\"", how.who, parent.Get()->Path(), PLAYER_SIGHT));
        sight->Object().SetActive(true);
    }
    done.SetActive(false);
    co_yield 0;
}

} // namespace Tavrin::Core
