/*
 * Shows a message at a target and plays its voice for a set time. Without a target InstantExecute
 * reports the action finished; otherwise Execute returns a routine that waits for the time to pass
 * or for forceStop.
 */
#include "framework/messages/ActionFloatingMessage.h"

#include "framework/messages/FloatingMessageManager.h"
#include "framework/messages/MessageVoice.h"

#include "engine/core/World.h"

namespace Tavrin::Messages {

namespace {

// Reads the action through a plain pointer after each resume, so the action must outlive the
// routine.
eng::Routine ShowFor(ActionFloatingMessage* action, eng::Ref<eng::Transform> where, const eng::Time* clock) {
    PlayMessageVoice(action->audioClip);
    if (eng::Transform* t = where.Get())
        FloatingMessageManager::Show(action->message.GetText(), action->color, *t, action->offset, action->time);
    const double stopTime = clock->time + static_cast<double>(action->time);
    // Yields at least once, even for a zero time. Started at 10 with a time of 2, it still waits
    // at exactly 12 and ends at the first later clock value.
    do {
        co_yield 0;
    } while (!(clock->time > stopTime) && !action->forceStop);
    StopMessageVoice(action->audioClip);
}

} // namespace

bool ActionFloatingMessage::InstantExecute(eng::SceneObject* invoker, Core::ActionArray&, int) {
    return target.GetTransform(invoker) == nullptr;
}

eng::Routine ActionFloatingMessage::Execute(eng::SceneObject* invoker, Core::ActionArray&, int) {
    return ShowFor(this, eng::Ref<eng::Transform>(target.GetTransform(invoker)), &GetWorld().GetTime());
}

} // namespace Tavrin::Messages
