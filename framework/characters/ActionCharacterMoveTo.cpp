/*
 * Sends a character to a chosen destination and, if asked, holds the action list until it gets
 * there. InstantExecute either starts the walk and finishes, or returns false so that Execute runs
 * the waiting form. Both go through StartWalk, which resolves the character and destination and
 * hands them to the character's locomotion. In the waiting form the arrival callback clears
 * isCharacterMoving, and the routine checks that flag, forceStop and the cancel keys each time it
 * resumes. Controllability is saved before the walk and given back when the wait ends or Stop is
 * called.
 */
#include "framework/characters/ActionCharacterMoveTo.h"

#include "framework/characters/Character.h"

#include "framework/variables/DataType.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"

#include <cstddef>

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Characters::ActionCharacterMoveTo::MOVE_TO>() {
    // The numbers must match the enumerators in the header; the static is built once, on the first
    // call.
    static const EnumInfo info{"ActionCharacterMoveTo.MOVE_TO",
                               {{"Position", 0}, {"Transform", 1}, {"Marker", 2}, {"Variable", 3}}};
    return info;
}

namespace Tavrin::Characters {

namespace {

// Tests keys that are down now, not fresh presses, so one held since before the walk counts as
// soon as the delay is over. Without an input service the answer is false and the walk cannot be
// cancelled this way.
bool AnyKeyOrButtonHeld(const eng::World& world) {
    const eng::Input* input = world.GetService<eng::Input>();
    if (input == nullptr) return false;
    for (std::size_t key = 0; key < eng::KEY_COUNT; ++key)
        if (input->GetKey(static_cast<eng::Key>(key))) return true;
    for (int button = 0; button < eng::Input::MOUSE_BUTTON_COUNT; ++button)
        if (input->GetMouseButton(button)) return true;
    return false;
}

// Overwrites all three outputs, so a marker supplies the facing and arrival distance as well as
// the point.
void TakeMarker(const NavigationMarker& marker, eng::Vector3& where, ILocomotionSystem::TargetRotation& rotation,
                float& threshold) {
    const eng::Transform& place = marker.GetTransform();
    where = place.Position();
    rotation = ILocomotionSystem::TargetRotation(true, place.Forward());
    threshold = marker.stopThreshold;
}

// Waits for the arrival; the last value it yields is what the list goes on with. Its first step runs inside the
// start of the list item, so an unfinished walk always yields once.
eng::Routine WaitForArrival(eng::Ref<ActionCharacterMoveTo> action, double start) {
    bool canceled = false;
    for (;;) {
        // Resolved again on every pass, because the action may be destroyed while the routine is
        // suspended; no raw pointer is carried across the yield.
        ActionCharacterMoveTo* self = action.Get();
        if (self == nullptr) co_return;
        // A cancel is seen here only one step after it was set, so CANCELED_JUMP has already been
        // yielded and remains the last value.
        if (!self->isCharacterMoving || canceled || self->forceStop) break;
        const eng::World& world = self->GetWorld();
        // With a start at 10 s and a cancelDelay of 1, keys are ignored until the clock reads 11
        // s.
        if (self->cancelable && world.GetTime().time - start >= static_cast<double>(self->cancelDelay))
            canceled = AnyKeyOrButtonHeld(world);
        co_yield canceled ? ActionCharacterMoveTo::CANCELED_JUMP : 0;
    }
    // The loop was left without suspending after its null check, so the action still exists here.
    ActionCharacterMoveTo* self = action.Get();
    if (Character* walker = self->character.Get()) walker->characterLocomotion.SetIsControllable(self->wasControllable);
}

} // namespace

bool ActionCharacterMoveTo::GetTarget(Character& walker, eng::SceneObject* invoker, eng::Vector3& where,
                                      ILocomotionSystem::TargetRotation& rotation, float& threshold) {
    // Defaults come first, as a plain point or transform sets only the place and leaves no
    // rotation and a distance of 0.
    rotation = ILocomotionSystem::TargetRotation();
    threshold = 0.0f;
    where = eng::Vector3::zero;
    switch (moveTo) {
    case MOVE_TO::Position:
        where = position;
        break;
    case MOVE_TO::Transform: {
        const eng::Transform* place = transform.Get();
        if (place == nullptr) return false;
        where = place->Position();
        break;
    }
    case MOVE_TO::Marker: {
        const NavigationMarker* found = marker.Get();
        if (found == nullptr) return false;
        TakeMarker(*found, where, rotation, threshold);
        break;
    }
    case MOVE_TO::Variable: {
        const Tavrin::Variables::Boxed value = variable.Get(invoker);
        switch (variable.GetVariableDataType(invoker)) {
        case Tavrin::Variables::DataType::Vector3:
            if (value.Is<eng::Vector3>()) where = value.As<eng::Vector3>();
            break;
        case Tavrin::Variables::DataType::SceneObject: {
            const eng::SceneObject* object = Tavrin::Core::TargetVariable::AsSceneObject(value);
            if (object == nullptr)
                where = walker.GetTransform().Position(); // an empty variable: the character stays
            else if (const NavigationMarker* found = object->GetComponent<NavigationMarker>())
                TakeMarker(*found, where, rotation, threshold);
            else
                where = object->GetTransform().Position();
            break;
        }
        default:
            break;
        }
        break;
    }
    }
    return true;
}

bool ActionCharacterMoveTo::StartWalk(eng::SceneObject* invoker, bool withCallback) {
    Character* walker = target.GetCharacter(invoker);
    // Remembered even when null, so that the wait and Stop act on the character that was resolved
    // here rather than on one from an earlier run.
    character = eng::Ref<Character>(walker);
    if (walker == nullptr) return false;
    eng::Vector3 where;
    ILocomotionSystem::TargetRotation rotation;
    float threshold = 0.0f;
    if (!GetTarget(*walker, invoker, where, rotation, threshold)) return false;
    // The larger distance wins: a marker asking 0.5 against a stopThreshold of 0.2 gives 0.5.
    threshold = threshold > stopThreshold ? threshold : stopThreshold;
    CharacterLocomotion& locomotion = walker->characterLocomotion;
    if (!withCallback) {
        locomotion.SetTarget(where, &rotation, threshold);
        return true;
    }
    // Set before SetTarget, so a callback made during that call would clear the flag and not be
    // overwritten afterwards.
    isCharacterMoving = true;
    // Must be read before the next line turns control off, or the walk would end by restoring
    // false.
    wasControllable = locomotion.isControllable;
    locomotion.SetIsControllable(false);
    // The callback holds a Ref, not `this`, and does nothing if the action is gone by the time the
    // character arrives.
    const eng::Ref<ActionCharacterMoveTo> self(this);
    locomotion.SetTarget(where, &rotation, threshold, [self] {
        if (ActionCharacterMoveTo* action = self.Get()) action->CharacterArrivedCallback();
    });
    return true;
}

bool ActionCharacterMoveTo::InstantExecute(eng::SceneObject* invoker, Tavrin::Core::ActionArray&, int) {
    if (waitUntilArrives) {
        // Without a character or a destination there is nothing to wait for: finished at once.
        Character* walker = target.GetCharacter(invoker);
        if (walker == nullptr) return true;
        eng::Vector3 where;
        ILocomotionSystem::TargetRotation rotation;
        float threshold = 0.0f;
        // Only a trial: the resolved values are dropped, and Execute resolves them again when it
        // starts the walk.
        return !GetTarget(*walker, invoker, where, rotation, threshold);
    }
    StartWalk(invoker, false);
    return true;
}

eng::Routine ActionCharacterMoveTo::Execute(eng::SceneObject* invoker, Tavrin::Core::ActionArray&, int) {
    // Clears what an earlier run left behind. A forceStop still set by Stop would end the new wait
    // at once, and if StartWalk fails, the cleared isCharacterMoving lets the routine finish
    // without yielding.
    forceStop = false;
    isCharacterMoving = false;
    StartWalk(invoker, true);
    return WaitForArrival(eng::Ref<ActionCharacterMoveTo>(this), GetWorld().GetTime().time);
}

void ActionCharacterMoveTo::Stop() {
    // The waiting routine leaves its loop at its next step; control is handed back below without
    // waiting for that.
    forceStop = true;
    Character* walker = character.Get();
    if (walker == nullptr) return;
    walker->characterLocomotion.SetIsControllable(wasControllable);
    walker->characterLocomotion.Stop(nullptr, {});
}

} // namespace Tavrin::Characters
