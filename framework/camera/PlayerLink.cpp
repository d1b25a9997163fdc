/*
 * Gives camera code access to the player through HookPlayer's current instance. The instance is
 * looked up again on each call and not cached here, so a player that appears, goes or is replaced
 * between calls is picked up.
 */
#include "framework/camera/PlayerLink.h"

#include "framework/characters/Character.h"
#include "framework/characters/CharacterAnimator.h"
#include "framework/core/HookPlayer.h"

#include "engine/core/SceneObject.h"

namespace Tavrin::Camera {

namespace {
Characters::Character* PlayerCharacter() {
    Core::HookPlayer* hook = Core::HookPlayer::Instance();
    return hook != nullptr ? hook->Get<Characters::Character>() : nullptr;
}
} // namespace

// The result is a snapshot: `controllable` does not follow the character afterwards. Without a
// character the link is returned as constructed.
PlayerLink PlayerLink::Find() {
    PlayerLink link;
    if (const Characters::Character* character = PlayerCharacter()) {
        link.present = true;
        link.controllable = character->IsControllable();
    }
    return link;
}

eng::Transform* PlayerLink::Target() {
    Core::HookPlayer* hook = Core::HookPlayer::Instance();
    // Needs only the hook, not a Character on it, so there can be a target even when Find sees no
    // character.
    return hook != nullptr ? &hook->GetTransform() : nullptr;
}

void PlayerLink::SetModelVisible(bool visible) {
    const Characters::Character* character = PlayerCharacter();
    // Each link from character to animator to model may be null, and any gap makes the call do
    // nothing.
    Characters::CharacterAnimator* animator = character != nullptr ? character->GetCharacterAnimator() : nullptr;
    eng::Animator* model = animator != nullptr ? animator->animator.Get() : nullptr;
    // A model on the character's own object is the player itself: switching it off would switch off the player.
    if (model != nullptr && &model->Object() != &character->Object()) model->Object().SetActive(visible);
}

void PlayerLink::SetStiffBody(bool) {}

} // namespace Tavrin::Camera
