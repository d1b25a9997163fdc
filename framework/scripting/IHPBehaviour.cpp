/*
 * Links a behaviour's shared data to its hotspot and answers the distance question by asking the
 * Trigger on that hotspot's object.
 */
#include "framework/scripting/IHPBehaviour.h"

#include "framework/scripting/Trigger.h"

namespace Tavrin::Core {

// Needs _data to be set; Create skips the call when it is null.
void IHPBehaviour::ConfigureData(eng::Behavior& hotspot, eng::SceneObject& instance) {
    _data->hotspot = eng::Ref<eng::Behavior>(&hotspot);
    _data->instance = eng::Ref<IHPBehaviour>(instance.GetComponent<IHPBehaviour>());
}

bool IHPBehaviour::IsWithinConstrainedRadius() const {
    const eng::Behavior* hotspot = _data ? _data->hotspot.Get() : nullptr;
    const Trigger* trigger = hotspot != nullptr ? hotspot->Object().GetComponent<Trigger>() : nullptr;
    // Missing data or a destroyed hotspot also ends here, so without a trigger the behaviour is
    // unrestricted.
    if (trigger == nullptr) return true;
    switch (trigger->CheckPlayerDistance(GetTransform().Position())) {
    case Trigger::PlayerDistance::RuleOff:
    case Trigger::PlayerDistance::Within:
        return true;
    case Trigger::PlayerDistance::NoPlayer:
    case Trigger::PlayerDistance::TooFar:
        break;
    }
    return false;
}

} // namespace Tavrin::Core
