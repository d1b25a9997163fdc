/*
 * Resolves a chosen source to a scene object, or null when there is none. Variable sources are
 * read afresh on each call, and a caller can also listen for changes to the chosen variable.
 * Starting and stopping that listening come as a pair on the same selector.
 */
#include "framework/scripting/TargetSceneObject.h"

#include "framework/core/HookCamera.h"
#include "framework/core/HookPlayer.h"

#include "engine/core/Transform.h"

// The list comes before the global variable here, the reverse of TargetPosition and
// TargetDirection, so the numbers cannot be carried from one selector to another.
template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Core::TargetSceneObject::Target>() {
    static const EnumInfo info{"TargetSceneObject.Target",
                               {{"Player", 0},
                                {"Camera", 1},
                                {"Invoker", 2},
                                {"SceneObject", 3},
                                {"LocalVariable", 4},
                                {"ListVariable", 5},
                                {"GlobalVariable", 6}}};
    return info;
}

namespace Tavrin::Core {

eng::SceneObject* TargetSceneObject::GetSceneObject(eng::SceneObject* invoker) const {
    switch (target) {
    case Target::Player: {
        HookPlayer* hook = HookPlayer::Instance();
        return hook != nullptr ? &hook->Object() : nullptr;
    }
    case Target::Camera: {
        HookCamera* hook = HookCamera::Instance();
        return hook != nullptr ? &hook->Object() : nullptr;
    }
    case Target::Invoker:
        return invoker;
    case Target::SceneObject:
        return sceneObject.Get();
    case Target::LocalVariable:
        return AsSceneObject(Read(Source::Local, invoker));
    case Target::ListVariable:
        return AsSceneObject(Read(Source::List, invoker));
    case Target::GlobalVariable:
        return AsSceneObject(Read(Source::Global, invoker));
    }
    // Reached only when target holds a number outside the enum, since each named case returns.
    return nullptr;
}

// Passes eventChangeVariable on for the three variable sources; for the others it does nothing.
void TargetSceneObject::StartListeningVariableChanges(eng::SceneObject* invoker) {
    switch (target) {
    case Target::LocalVariable:
        StartListening(Source::Local, invoker, eventChangeVariable);
        break;
    case Target::ListVariable:
        StartListening(Source::List, invoker, eventChangeVariable);
        break;
    case Target::GlobalVariable:
        StartListening(Source::Global, invoker, eventChangeVariable);
        break;
    default:
        break;
    }
}

// The invoker is not needed, as StopListening takes no source or object.
void TargetSceneObject::StopListeningVariableChanges(eng::SceneObject*) {
    StopListening();
}

// Follows GetSceneObject, so an object that cannot be found gives null here too.
eng::Transform* TargetSceneObject::GetTransform(eng::SceneObject* invoker) const {
    eng::SceneObject* object = GetSceneObject(invoker);
    return object != nullptr ? &object->GetTransform() : nullptr;
}

} // namespace Tavrin::Core
