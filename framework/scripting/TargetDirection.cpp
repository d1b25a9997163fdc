/*
 * Turns a chosen source into a unit direction as seen from the invoker. Most sources first become
 * a world point, and the invoker's position is then subtracted and the result normalised. The
 * current direction skips that path and returns the forward axis. A missing point and a point at
 * the origin are kept apart until the end.
 */
#include "framework/scripting/TargetDirection.h"

#include "framework/core/HookCamera.h"
#include "framework/core/HookPlayer.h"
#include "framework/scripting/TargetPosition.h"

#include "engine/core/SceneObject.h"

#include <optional>

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::TargetDirection::Target>() {
    static const EnumInfo info{"TargetDirection.Target",
                               {{"Player", 0},
                                {"Camera", 1},
                                {"CurrentDirection", 2},
                                {"Transform", 3},
                                {"Point", 4},
                                {"LocalVariable", 5},
                                {"GlobalVariable", 6},
                                {"ListVariable", 7}}};
    return info;
}

namespace Tavrin::Core {

namespace {

// Lengths up to this value count as zero, so Unit never divides by a vanishing length.
constexpr float MIN_LENGTH = 0.00001f;

// Scales to length one: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
eng::Vector3 Unit(eng::Vector3 v) {
    const float length = v.Magnitude();
    return length > MIN_LENGTH ? v * (1.0f / length) : eng::Vector3{};
}

// Returns nullopt, not the origin, for a missing reference, so the caller can answer with zero.
std::optional<eng::Vector3> PointOf(const eng::Transform* reference, eng::Vector3 offset, eng::Space space) {
    if (reference == nullptr) return std::nullopt;
    return reference->Position() + OffsetTerm(*reference, offset, space);
}

} // namespace

eng::Vector3 TargetDirection::GetDirection(eng::SceneObject* invoker, eng::Space offsetSpace) const {
    std::optional<eng::Vector3> point;
    switch (target) {
    case Target::Player: {
        HookPlayer* hook = HookPlayer::Instance();
        point = PointOf(hook != nullptr ? &hook->GetTransform() : nullptr, offset, offsetSpace);
        break;
    }
    case Target::Camera: {
        HookCamera* hook = HookCamera::Instance();
        point = PointOf(hook != nullptr ? &hook->GetTransform() : nullptr, offset, offsetSpace);
        break;
    }
    case Target::CurrentDirection:
        return invoker != nullptr ? Unit(invoker->GetTransform().Forward()) : eng::Vector3{};
    case Target::Transform:
        point = PointOf(targetTransform.Get(), offset, offsetSpace);
        break;
    case Target::Point:
        // Taken as a world point; offset is not added here, nor for the variable sources.
        point = targetPoint;
        break;
    // A value that is no point (an empty object variable included) reads as the origin.
    case Target::LocalVariable:
        point = AsPoint(Read(Source::Local, invoker)).value_or(eng::Vector3{});
        break;
    case Target::GlobalVariable:
        point = AsPoint(Read(Source::Global, invoker)).value_or(eng::Vector3{});
        break;
    case Target::ListVariable:
        point = AsPoint(Read(Source::List, invoker)).value_or(eng::Vector3{});
        break;
    }
    if (!point) return {};
    const eng::Vector3 from = invoker != nullptr ? invoker->GetTransform().Position() : eng::Vector3{};
    // An invoker at (1, 0, 0) and a point at (1, 0, 5) differ by (0, 0, 5), which gives (0, 0, 1).
    return Unit(*point - from);
}

} // namespace Tavrin::Core
