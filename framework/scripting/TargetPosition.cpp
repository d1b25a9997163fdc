/*
 * Resolves a chosen source to a world position or a rotation at the moment of the call. Sources
 * with a transform leave the switch with a reference, to which the offset is added at the end; the
 * others return at once. Rotation follows its own, shorter list of sources and falls back to the
 * invoker.
 */
#include "framework/scripting/TargetPosition.h"

#include "framework/core/HookCamera.h"
#include "framework/core/HookPlayer.h"

#include "engine/core/SceneObject.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::TargetPosition::Target>() {
    static const EnumInfo info{"TargetPosition.Target",
                               {{"Player", 0},
                                {"Camera", 1},
                                {"Invoker", 2},
                                {"Transform", 3},
                                {"Position", 4},
                                {"LocalVariable", 5},
                                {"GlobalVariable", 6},
                                {"ListVariable", 7}}};
    return info;
}

namespace Tavrin::Core {

// For a reference turned half way round the y axis, an offset of (0, 0, 1) stays as it is in World
// and becomes (0, 0, -1) in Self.
eng::Vector3 OffsetTerm(const eng::Transform& reference, eng::Vector3 offset, eng::Space offsetSpace) {
    return offsetSpace == eng::Space::Self ? reference.TransformDirection(offset) : offset;
}

eng::Vector3 TargetPosition::GetPosition(eng::SceneObject* invoker, eng::Space offsetSpace) const {
    const eng::Transform* reference = nullptr;
    switch (target) {
    case Target::Player:
        if (HookPlayer* hook = HookPlayer::Instance()) reference = &hook->GetTransform();
        break;
    case Target::Camera:
        if (HookCamera* hook = HookCamera::Instance()) reference = &hook->GetTransform();
        break;
    case Target::Invoker:
        // World axes whatever the space asked for.
        return invoker != nullptr ? invoker->GetTransform().Position() + offset : offset;
    case Target::Transform:
        reference = targetTransform.Get();
        break;
    case Target::Position:
        // The fixed position and the variable sources return without the offset; only sources with
        // a transform, and the invoker, use it.
        return targetPosition;
    case Target::LocalVariable:
        return AsPoint(Read(Source::Local, invoker)).value_or(eng::Vector3{});
    case Target::GlobalVariable:
        return AsPoint(Read(Source::Global, invoker)).value_or(eng::Vector3{});
    case Target::ListVariable:
        return AsPoint(Read(Source::List, invoker)).value_or(eng::Vector3{});
    }
    // A missing player, camera or transform gives the origin alone, without the offset.
    return reference != nullptr ? reference->Position() + OffsetTerm(*reference, offset, offsetSpace) : eng::Vector3{};
}

// The fallback is worked out first because several paths end there: a missing player or transform,
// a variable that holds no object, and the sources without a case of their own.
eng::Quaternion TargetPosition::GetRotation(eng::SceneObject* invoker) const {
    const eng::Quaternion fallback = invoker != nullptr ? invoker->GetTransform().Rotation() : eng::Quaternion{};
    switch (target) {
    case Target::Player:
        if (HookPlayer* hook = HookPlayer::Instance()) return hook->GetTransform().Rotation();
        break;
    case Target::Transform:
        if (const eng::Transform* t = targetTransform.Get()) return t->Rotation();
        break;
    case Target::LocalVariable:
    case Target::GlobalVariable:
    case Target::ListVariable: {
        const Source source = target == Target::LocalVariable    ? Source::Local
                              : target == Target::GlobalVariable ? Source::Global
                                                                 : Source::List;
        if (const eng::SceneObject* object = AsSceneObject(Read(source, invoker)))
            return object->GetTransform().Rotation();
        break;
    }
    // Camera, Invoker and Position land here, so choosing the camera gives its position but the
    // invoker's rotation.
    default:
        break;
    }
    return fallback;
}

} // namespace Tavrin::Core
