#include "framework/core/Actions.h"

#include "engine/core/Guarded.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/World.h"

namespace Tavrin::Core {

namespace {
const eng::StaticReset RESET_BLOCKING{[] { Actions::IS_BLOCKING_ACTION_RUNNING = false; }};
} // namespace

void Actions::EnsureList() {
    if (!actionsList) actionsList = eng::Ref<IActionsList>(&Object().AddComponent<IActionsList>());
    TrackList(*actionsList);
}

void Actions::TrackList(IActionsList& list) {
    if (listLifeOf_ == &list) return;
    listLife_ = std::static_pointer_cast<IActionsList>(list.shared_from_this());
    listLifeOf_ = &list;
}

void Actions::OnCreated() {
    EnsureList();
}

void Actions::OnEnabled() {
    EnsureList();
}

void Actions::Execute(eng::SceneObject* target, ActionParameters parameters) {
    IActionsList* list = actionsList.Get();
    if (list == nullptr || list->isExecuting) return;
    if (!runInBackground) {
        if (IS_BLOCKING_ACTION_RUNNING) return;
        IS_BLOCKING_ACTION_RUNNING = true;
    }
    TrackList(*list);
    // A listener that throws must not leave the foreground rule taken with no run to release it.
    eng::Guarded(GetWorld().GetLog(), "onExecute", *this, [&] { onExecute.Invoke(target); });
    // The list keeps this component in memory for the callback, which still runs after a destruction.
    list->Execute(
        target, [this] { OnFinish(); }, std::move(parameters), this);
}

void Actions::Execute(ActionParameters parameters) {
    Execute(nullptr, std::move(parameters));
}

void Actions::Execute() {
    Execute(nullptr, ActionParameters{});
}

void Actions::ExecuteWithTarget(eng::SceneObject* target) {
    Execute(target, ActionParameters{});
}

void Actions::OnFinish() {
    try {
        onFinish.Invoke();
    } catch (...) {
        // Released before the list logs the failure, or no foreground list could ever run again.
        if (!runInBackground) IS_BLOCKING_ACTION_RUNNING = false;
        throw;
    }
    if (!runInBackground) IS_BLOCKING_ACTION_RUNNING = false;
    // Once destroyed, the object may be gone already: it is not touched again.
    if (destroyAfterFinishing && !isDestroyed && !IsDestroyed()) GetWorld().Destroy(Object());
}

void Actions::Stop() {
    if (IActionsList* list = actionsList.Get()) list->Stop();
}

void Actions::OnDestroyed() {
    isDestroyed = true;
    const std::shared_ptr<IActionsList> list = listLife_.lock();
    if (list && list.get() == actionsList.Address() && list->isExecuting && !runInBackground)
        IS_BLOCKING_ACTION_RUNNING = false;
}

} // namespace Tavrin::Core
