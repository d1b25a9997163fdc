/*
 * Builds the message panel once, when the manager is created, and afterwards only changes its text
 * and its animator parameters. ShowText opens the panel at once, while HideText clears the shared
 * open flag and leaves the closing to a delayed routine. That routine checks the flag again, which
 * lets a new message take over the panel without a hide in between.
 */
#include "framework/messages/SimpleMessageManager.h"

#include "framework/core/DatabaseGeneral.h"

#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ResourceLoader.h"

namespace Tavrin::Messages {

namespace {

/// The hide that HideText starts; it runs on the manager and stops with it.
eng::Routine HideAfterWait(eng::Ref<eng::Animator> animator) {
    // If HideText is followed by ShowText 0.05 s later, the flag is true again when this wait
    // ends, and the panel stays open with the new text.
    co_yield eng::WaitSeconds{0.1};
    if (SimpleMessageManager::MESSAGE_STATE_OPEN) co_return;
    if (eng::Animator* a = animator.Get()) {
        a->SetTrigger(SimpleMessageManager::ANIMATOR_HIDE);
        a->SetBool(SimpleMessageManager::ANIMATOR_OPEN, false);
    }
}

} // namespace

void SimpleMessageManager::OnCreate() {
    Singleton::OnCreate();
    (void)&RESET_STATE;
    eng::World& world = GetWorld();
    std::shared_ptr<eng::SceneObject> prototype = Core::DatabaseGeneral::Load()->templateSimpleMessage.prototype;
    if (!prototype)
        if (eng::ResourceLoader* resources = world.GetService<eng::ResourceLoader>())
            prototype = resources->LoadTemplate(CANVAS_ASSET_PATH, world);
    if (!prototype) {
        world.GetLog().Error("SimpleMessageManager: no message template: DatabaseGeneral names none and the "
                             "resource '{}' cannot be loaded",
                             CANVAS_ASSET_PATH);
        return;
    }
    eng::SceneObject* panel = eng::Instantiate(*prototype, std::nullopt, std::nullopt, &GetTransform(), false);
    // On this and the earlier return both refs stay null, and ShowText and the hide routine then
    // skip the parts they cannot reach.
    if (panel == nullptr) return;
    messageAnimator = eng::Ref<eng::Animator>(panel->GetComponentInChildren<eng::Animator>(true));
    text = eng::Ref<eng::Text>(panel->GetComponentInChildren<eng::Text>(true));
}

void SimpleMessageManager::ShowText(const std::string& message, const eng::Color& color) {
    if (eng::Text* widget = text.Get()) {
        widget->color = color;
        // The change event is raised only for a different text; a new colour alone is applied
        // without it.
        if (widget->text != message) {
            widget->text = message;
            GetWorld().Events().uiTextChanged.Invoke(*widget, widget->text);
        }
    }
    // Set before the animator is touched and even without a panel, so a hide still waiting gives
    // way.
    MESSAGE_STATE_OPEN = true;
    if (eng::Animator* a = messageAnimator.Get()) {
        a->SetTrigger(ANIMATOR_SHOW);
        a->SetBool(ANIMATOR_OPEN, true);
    }
}

void SimpleMessageManager::HideText() {
    MESSAGE_STATE_OPEN = false;
    StartRoutine(HideAfterWait(messageAnimator));
}

} // namespace Tavrin::Messages
