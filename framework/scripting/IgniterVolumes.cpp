/*
 * Turns trigger-volume and collision callbacks into trigger executions, with the other collider's
 * object as target. Callbacks are filtered by player, by a referenced object or by tag. The timed
 * igniters pass enter, stay and exit to a StayRule, while the key igniter remembers the player on
 * entry and fires from its update. Igniters with stores write both objects before executing, so
 * the actions can read them.
 */
#include "framework/scripting/IgniterVolumes.h"

#include "framework/core/HookPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"

namespace Tavrin::Core {

bool IgniterContact::Passes(const eng::Ref<eng::Collider>& filter, const eng::Collider& other) {
    // An empty filter accepts every collider. Otherwise the owning objects are compared, so
    // another collider on the wanted object passes too.
    const eng::Collider* wanted = filter.Get();
    return wanted == nullptr || &wanted->Object() == &other.Object();
}

void IgniterContact::EnsureKinematicBody() {
    // An existing body is kept as configured; only a newly added one is made kinematic, so that
    // the physics does not move the object.
    if (Object().GetComponent<eng::RigidBody>() != nullptr) return;
    Object().AddComponent<eng::RigidBody>().isKinematic = true;
}

void IgniterContactStores::StoreSelfAndOther(eng::Collider& other) {
    storeSelf.Set(Variables::Boxed(&Object()), nullptr);
    storeCollider.Set(Variables::Boxed(&other.Object()), nullptr);
}

float IgniterContact::Now() const {
    return static_cast<float>(GetWorld().GetTime().time);
}

void IgniterPlayerEnter::OnTriggerEnter(eng::Collider& other) {
    if (IsColliderPlayer(other)) ExecuteTrigger(&other.Object());
}

void IgniterPlayerExit::OnTriggerExit(eng::Collider& other) {
    if (IsColliderPlayer(other)) ExecuteTrigger(&other.Object());
}

void IgniterPlayerEnterPressKey::OnTriggerEnter(eng::Collider& other) {
    if (!IsColliderPlayer(other)) return;
    playerInside = true;
    // Kept because the key press arrives in a later update, which has no collider to take the
    // target from.
    player_ = eng::Ref<eng::SceneObject>(&other.Object());
}

void IgniterPlayerEnterPressKey::OnTriggerExit(eng::Collider& other) {
    if (IsColliderPlayer(other)) playerInside = false;
}

void IgniterPlayerEnterPressKey::OnUpdate() {
    const eng::Input* input = GetWorld().GetService<eng::Input>();
    if (playerInside && input != nullptr && input->GetKeyDown(keyCode)) ExecuteTrigger(player_.Get());
}

void IgniterPlayerStayTimeout::OnTriggerEnter(eng::Collider& other) {
    if (IsColliderPlayer(other)) stay.Enter(Now());
}

void IgniterPlayerStayTimeout::OnTriggerStay(eng::Collider& other) {
    // The player test must come first: Stay marks the entry as executed, so another collider would
    // use up the single firing.
    if (IsColliderPlayer(other) && stay.Stay(Now())) ExecuteTrigger(&other.Object());
}

void IgniterPlayerStayTimeout::OnTriggerExit(eng::Collider& other) {
    if (IsColliderPlayer(other)) stay.Exit(Now());
}

void IgniterTriggerEnter::OnTriggerEnter(eng::Collider& other) {
    // Written before the filter, so the stores follow every collider that enters, including those
    // that do not fire.
    StoreSelfAndOther(other);
    if (Passes(otherCollider, other)) ExecuteTrigger(&other.Object());
}

void IgniterTriggerEnterTag::OnTriggerEnter(eng::Collider& other) {
    StoreSelfAndOther(other);
    if (other.Object().CompareTag(objectWithTag)) ExecuteTrigger(&other.Object());
}

void IgniterTriggerExit::OnTriggerExit(eng::Collider& other) {
    if (!Passes(otherCollider, other)) return;
    StoreSelfAndOther(other);
    ExecuteTrigger(&other.Object());
}

void IgniterTriggerExitTag::OnTriggerExit(eng::Collider& other) {
    // An empty tag switches the filter off, and any leaving collider fires.
    if (!objectWithTag.empty() && !other.Object().CompareTag(objectWithTag)) return;
    StoreSelfAndOther(other);
    ExecuteTrigger(&other.Object());
}

void IgniterTriggerStayTimeout::OnTriggerEnter(eng::Collider& other) {
    // Each qualifying entry restarts the wait and allows a new firing. With a duration of 2, an
    // entry at 5.0 fires on the first stay step after 7.0.
    if (Passes(otherCollider, other)) stay.Enter(Now());
}

void IgniterTriggerStayTimeout::OnTriggerStay(eng::Collider& other) {
    // Most stay steps end here; the stores are written only on the step that fires.
    if (!Passes(otherCollider, other) || !stay.Stay(Now())) return;
    StoreSelfAndOther(other);
    ExecuteTrigger(&other.Object());
}

void IgniterTriggerStayTimeout::OnTriggerExit(eng::Collider& other) {
    if (Passes(otherCollider, other)) stay.Exit(Now());
}

void IgniterCollisionEnter::OnCollisionBegin(eng::Collider& other) {
    if (!Passes(otherCollider, other)) return;
    StoreSelfAndOther(other);
    ExecuteTrigger(&other.Object());
}

void IgniterCollisionEnterTag::OnCollisionBegin(eng::Collider& other) {
    // Unlike the tagged volume entry, a rejected collider leaves the stores untouched.
    if (!other.Object().CompareTag(withTag)) return;
    StoreSelfAndOther(other);
    ExecuteTrigger(&other.Object());
}

} // namespace Tavrin::Core
