/*
 * Puts a label over a scene object and runs its whole life from one routine. Show resolves the
 * template, makes a copy under the target and hands it to Display, which the CoroutinesManager
 * runs. Display fills in camera, text and facing, waits, triggers the closing animation and
 * destroys the copy. A resolved template is kept in the static TEMPLATE and INITIALIZED, so later
 * labels skip the lookup until the reset.
 */
#include "framework/messages/FloatingMessageManager.h"

#include "framework/core/CoroutinesManager.h"
#include "framework/core/DatabaseGeneral.h"
#include "framework/core/HookCamera.h"

#include "engine/anim/Animator.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace Tavrin::Messages {

namespace {

std::shared_ptr<eng::SceneObject> ResolveTemplate(eng::World& world) {
    if (FloatingMessageManager::INITIALIZED && FloatingMessageManager::TEMPLATE)
        return FloatingMessageManager::TEMPLATE;
    std::shared_ptr<eng::SceneObject> found = Core::DatabaseGeneral::Load()->templateFloatingMessage.prototype;
    if (!found)
        if (eng::ResourceLoader* resources = world.GetService<eng::ResourceLoader>())
            found = resources->LoadTemplate(FloatingMessageManager::CANVAS_ASSET_PATH, world);
    FloatingMessageManager::TEMPLATE = found;
    // A failed lookup leaves the flag false, so the next Show searches again instead of
    // remembering the failure.
    FloatingMessageManager::INITIALIZED = found != nullptr;
    return found;
}

// The text is taken by value because the routine outlives the Show call whose reference it came
// from. The label is held as a Ref because it can be destroyed, for instance along with its
// target, while the routine waits.
eng::Routine Display(eng::Ref<eng::SceneObject> label, std::string message, eng::Color color, float duration) {
    eng::SceneObject* instance = label.Get();
    if (instance == nullptr) co_return;
    eng::World& world = instance->GetWorld();
    Core::HookCamera* hook = Core::HookCamera::Instance();
    if (auto* canvas = instance->GetComponentInChildren<eng::Canvas>(true)) {
        eng::Camera* camera = hook != nullptr ? hook->Get<eng::Camera>() : nullptr;
        if (camera == nullptr) camera = world.FindFirst<eng::Camera>();
        canvas->worldCamera = eng::Ref<eng::Camera>(camera);
    }
    if (auto* text = instance->GetComponentInChildren<eng::Text>(true)) {
        text->text = message;
        text->color = color;
        world.Events().uiTextChanged.Invoke(*text, text->text);
    }
    if (auto* constraint = instance->GetComponentInChildren<eng::LookAtConstraint>(true)) {
        if (hook == nullptr) {
            // The label stays as it is until its target goes.
            world.GetLog().Error("FloatingMessageManager: '{}' turns to the main camera, but there is no HookCamera",
                                 instance->Path());
            co_return;
        }
        constraint->SetSingleSource(&hook->GetTransform(), 1.0f);
        constraint->constraintActive = true;
        constraint->Evaluate();
    }
    // With a duration of 2 the label stays open for 1.7 s and closes during the last 0.3 s. With
    // 0.2 the result is negative, so the first wait is skipped and the label lasts the full 0.3 s
    // of the closing animation.
    const float open = duration - FloatingMessageManager::TRANSITION_TIME;
    if (open > 0.0f) co_yield eng::WaitRealSeconds{open};
    // Looked up again after each wait: the pointer taken at the start may no longer be valid here.
    if (eng::SceneObject* still = label.Get())
        if (auto* animator = still->GetComponentInChildren<eng::Animator>(true))
            animator->SetTrigger(FloatingMessageManager::ANIMATOR_CLOSE);
    co_yield eng::WaitRealSeconds{FloatingMessageManager::TRANSITION_TIME};
    if (eng::SceneObject* still = label.Get()) still->GetWorld().Destroy(*still);
}

} // namespace

eng::SceneObject* FloatingMessageManager::Show(const std::string& message, const eng::Color& color,
                                               eng::Transform& target, const eng::Vector3& offset, float duration) {
    eng::World& world = target.GetWorld();
    const std::shared_ptr<eng::SceneObject> prototype = ResolveTemplate(world);
    if (!prototype) {
        world.GetLog().Error("FloatingMessageManager: no message template: DatabaseGeneral names none and the "
                             "resource '{}' cannot be loaded",
                             CANVAS_ASSET_PATH);
        return nullptr;
    }
    eng::SceneObject* label = eng::Instantiate(*prototype, std::nullopt, std::nullopt, &target, false);
    if (label == nullptr) return nullptr;
    // The offset is in the target's local space, so the target's rotation and scale act on it too.
    label->GetTransform().SetLocalPosition(offset);
    if (Core::CoroutinesManager* host = Core::CoroutinesManager::Instance())
        host->StartRoutine(Display(eng::Ref<eng::SceneObject>(label), message, color, duration), nullptr);
    return label;
}

} // namespace Tavrin::Messages
