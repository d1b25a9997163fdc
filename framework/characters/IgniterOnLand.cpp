/*
 * Subscribes to a character's landing event on the first frame; a landing stores its vertical
 * speed and then fires the trigger, until the object is destroyed.
 */
#include "framework/characters/IgniterOnLand.h"

#include "framework/characters/Character.h"

#include "engine/core/SceneObject.h"

namespace Tavrin::Characters {

void IgniterOnLand::OnFirstFrame() {
    Character* found = character.GetCharacter(&Object());
    if (found == nullptr) return;
    listened_ = eng::Ref<Character>(found);
    listener_ = found->onLand.Add(*this, [this](float verticalSpeed) { OnLand(verticalSpeed); });
}

void IgniterOnLand::OnDestroyed() {
    if (isExitingApplication) return;
    if (Character* found = listened_.Get()) found->onLand.Remove(listener_);
    listened_.Reset();
}

void IgniterOnLand::OnLand(float verticalSpeed) {
    Character* found = listened_.Get();
    if (found == nullptr) return;
    eng::SceneObject* invoker = &found->Object();
    // Written before the trigger runs, so that whatever it executes can already read the speed of
    // this landing.
    storeVerticalSpeed.Set(Tavrin::Variables::Boxed(verticalSpeed), invoker);
    ExecuteTrigger(invoker);
}

} // namespace Tavrin::Characters
