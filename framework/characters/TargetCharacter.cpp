/*
 * Resolves a character selector to a Character and watches the variable behind it. Player and
 * Character are read directly, while Invoker and the variable sources yield an object that is
 * searched for a Character, with the last result kept to spare the search. Listening concerns the
 * three variable sources only.
 */
#include "framework/characters/TargetCharacter.h"

#include "framework/core/HookPlayer.h"

#include "engine/core/SceneObject.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Characters::TargetCharacter::Target>() {
    static const EnumInfo info{"TargetCharacter.Target",
                               {{"Player", 0},
                                {"Invoker", 1},
                                {"Character", 2},
                                {"LocalVariable", 3},
                                {"GlobalVariable", 4},
                                {"ListVariable", 5}}};
    return info;
}

namespace Tavrin::Characters {

namespace {

/// Below first (a character's own object or its model), then above (a collider on a child of the character).
Character* FindAround(const eng::SceneObject& object) {
    if (Character* below = object.GetComponentInChildren<Character>()) return below;
    return object.GetComponentInParent<Character>();
}

} // namespace

Character* TargetCharacter::GetCharacter(eng::SceneObject* invoker) {
    Character* result = nullptr;
    switch (target) {
    case Target::Player:
        if (Tavrin::Core::HookPlayer* hook = Tavrin::Core::HookPlayer::Instance()) result = hook->Get<Character>();
        break;
    case Target::Invoker:
        if (invoker == nullptr) break;
        // The invoker is checked against the object last searched from, not the one carrying the
        // character. An invoker with no Character leaves the cached reference empty, so it is
        // searched again on each call.
        if (invoker->InstanceId() == cacheCharacterID && cacheCharacter) {
            result = cacheCharacter.Get();
            break;
        }
        result = FindAround(*invoker);
        cacheCharacterID = invoker->InstanceId();
        cacheCharacter = eng::Ref<Character>(result);
        break;
    case Target::Character:
        result = character.Get();
        break;
    case Target::LocalVariable:
    case Target::GlobalVariable:
    case Target::ListVariable: {
        const Source source = target == Target::LocalVariable    ? Source::Local
                              : target == Target::GlobalVariable ? Source::Global
                                                                 : Source::List;
        // An unset variable, or one that yields no object, ends here with a null result.
        eng::SceneObject* object = AsSceneObject(Read(source, invoker));
        if (object == nullptr) break;
        // The cache is keyed by the object that carries the last character found.
        if (object->InstanceId() == cacheInstanceID && cacheCharacter) {
            result = cacheCharacter.Get();
            break;
        }
        result = FindAround(*object);
        cacheCharacter = eng::Ref<Character>(result);
        break;
    }
    }
    // Reached from every source, including the early breaks, so a call that finds nothing resets
    // the identity to 0.
    cacheInstanceID = result != nullptr ? result->Object().InstanceId() : 0;
    return result;
}

void TargetCharacter::StartListeningVariableChanges(eng::SceneObject* invoker) {
    switch (target) {
    case Target::LocalVariable:
        StartListening(Source::Local, invoker, eventChangeVariable);
        break;
    case Target::GlobalVariable:
        StartListening(Source::Global, invoker, eventChangeVariable);
        break;
    case Target::ListVariable:
        StartListening(Source::List, invoker, eventChangeVariable);
        break;
    default:
        break;
    }
}

// Ignores the selector's current source, so listening ends even if `target` has changed since it
// began.
void TargetCharacter::StopListeningVariableChanges(eng::SceneObject*) {
    StopListening();
}

} // namespace Tavrin::Characters
