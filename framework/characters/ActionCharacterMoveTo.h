#pragma once

#include "framework/characters/ILocomotionSystem.h"
#include "framework/characters/NavigationMarker.h"
#include "framework/characters/TargetCharacter.h"

#include "framework/core/IAction.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace Tavrin::Characters {

class Character;

/// Walks a character to a destination: a point, an object's position, a marker (whose forward it turns to on
/// arrival) or a variable's point or object. Waiting (`waitUntilArrives`), the character is not controllable
/// until it arrives, and with `cancelable` any key or button held `cancelDelay` seconds after the start aborts
/// the walk and the rest of the list; otherwise the walk is started and the action is done at once.
class ActionCharacterMoveTo : public Tavrin::Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    enum class MOVE_TO : std::int32_t { Position = 0, Transform = 1, Marker = 2, Variable = 3 };

    /// The last value of a cancelled walk: past the end of any list.
    static constexpr std::int32_t CANCELED_JUMP = 999999;

    TargetCharacter target;
    MOVE_TO moveTo = MOVE_TO::Position;
    bool waitUntilArrives = true;
    eng::Vector3 position;
    eng::Ref<eng::Transform> transform;
    eng::Ref<NavigationMarker> marker;
    Tavrin::Variables::VariableProperty variable{Tavrin::Variables::VariableProperty::GetVarType::LocalVariable};
    bool cancelable = false;
    /// Seconds after the start before a key may abort the walk.
    float cancelDelay = 1.0f;
    /// Least arrival distance, metres.
    float stopThreshold = 0.0f;

    /// Runtime: the character walking, whether Stop was asked, its controllability before the walk, and
    /// whether it is still on its way.
    eng::Ref<Character> character;
    bool forceStop = false;
    bool wasControllable = false;
    bool isCharacterMoving = false;

    template <class V> void Fields(V& v) {
        v("target", target);
        v("moveTo", moveTo);
        v("waitUntilArrives", waitUntilArrives);
        v("position", position);
        v("transform", transform);
        v("marker", marker);
        v("variable", variable);
        v("cancelable", cancelable);
        v("cancelDelay", cancelDelay);
        v("stopThreshold", stopThreshold);
    }

    /// Without waiting: starts the walk and is done. Waiting: false, so the resumable form runs.
    bool InstantExecute(eng::SceneObject* invoker, Tavrin::Core::ActionArray& actions, int index) override;
    /// Starts the walk and waits for the arrival (or a cancel, or Stop); last value 0, or CANCELED_JUMP when
    /// cancelled.
    eng::Routine Execute(eng::SceneObject* invoker, Tavrin::Core::ActionArray& actions, int index) override;
    /// Ends the wait: the character gets its controllability back and stops where it stands.
    void Stop() override;

    /// The destination for `walker` and `invoker`: where, the rotation to take on arrival (hasRotation false for
    /// none), and the arrival distance asked for by the destination (before max with stopThreshold). False when
    /// the transform or marker it names is missing: then the action does nothing.
    bool GetTarget(Character& walker, eng::SceneObject* invoker, eng::Vector3& where,
                   ILocomotionSystem::TargetRotation& rotation, float& threshold);

    /// Called on arrival.
    void CharacterArrivedCallback() { isCharacterMoving = false; }

private:
    /// Starts the walk of the resolved character; false when there is none or no destination.
    bool StartWalk(eng::SceneObject* invoker, bool withCallback);
};

} // namespace Tavrin::Characters

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Characters::ActionCharacterMoveTo::MOVE_TO>();
