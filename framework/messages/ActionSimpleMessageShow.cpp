#include "framework/messages/ActionSimpleMessageShow.h"

#include "framework/messages/MessageVoice.h"
#include "framework/messages/SimpleMessageManager.h"

#include "engine/core/World.h"

namespace Tavrin::Messages {

namespace {

eng::Routine ShowFor(ActionSimpleMessageShow* action, const eng::Time* clock) {
    PlayMessageVoice(action->audioClip);
    if (SimpleMessageManager* manager = SimpleMessageManager::Instance())
        manager->ShowText(action->message.GetText(), action->color);
    const double stopTime = clock->time + static_cast<double>(action->time);
    // Paced by 0s: the last value is 0 when the wait ends, so the list goes on in that very frame.
    do {
        co_yield 0;
    } while (!(clock->time > stopTime) && !action->forceStop);
    StopMessageVoice(action->audioClip);
    if (SimpleMessageManager* manager = SimpleMessageManager::Instance()) manager->HideText();
}

} // namespace

eng::Routine ActionSimpleMessageShow::Execute(eng::SceneObject*, Core::ActionArray&, int) {
    return ShowFor(this, &GetWorld().GetTime());
}

} // namespace Tavrin::Messages
