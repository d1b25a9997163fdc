/*
 * Subscribes to a character's jump event on the first frame and fires the trigger for jumps whose
 * chain index passes the filter, until the object is destroyed.
 */
#include "framework/characters/IgniterOnJump.h"

#include "framework/characters/Character.h"

#include "engine/core/SceneObject.h"

namespace Tavrin::Characters {

void IgniterOnJump::OnFirstFrame() {
    Character* found = character.GetCharacter(&Object());
    if (found == nullptr) return;
    listened_ = eng::Ref<Character>(found);
    listener_ = found->onJump.Add(*this, [this](std::int32_t chain) { OnJump(chain); });
}

void IgniterOnJump::OnDestroyed() {
    if (isExitingApplication) return;
    if (Character* found = listened_.Get()) found->onJump.Remove(listener_);
    listened_.Reset();
}

void IgniterOnJump::OnJump(std::int32_t chain) {
    // With jumpChain 1, a jump of chain 0 is dropped and one of chain 1 goes on; -1 lets both
    // through.
    if (jumpChain >= 0 && jumpChain != chain) return;
    if (Character* found = listened_.Get()) ExecuteTrigger(&found->Object());
}

} // namespace Tavrin::Characters
