#include "framework/core/IActionsList.h"

#include "framework/core/CoroutinesManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <exception>

namespace Tavrin::Core {

IActionsList::ActionCoroutine::ActionCoroutine(eng::Routine routine, std::shared_ptr<void> owner) {
    if (CoroutinesManager* host = CoroutinesManager::Instance())
        handle_ = host->StartRoutine(std::move(routine), std::move(owner));
}

void IActionsList::OnCreated() {
    executingIndex = -1;
    isExecuting = false;
}

eng::RoutineHandle IActionsList::Execute(eng::SceneObject* target, Callback callback, ActionParameters parameters,
                                         const eng::Component* callbackOwner) {
    cancelExecution = false;
    isExecuting = true;
    // The leading instant actions run here, as the run's first step would: a list of instant actions costs
    // no routine at all. A failure ends the run like a failing routine step: logged, nothing after it runs.
    std::int64_t i = 0;
    IAction* pending = nullptr;
    try {
        pending = RunInstant(target, parameters, i);
    } catch (const std::exception& error) {
        GetWorld().GetLog().Error("Action list on '{}' failed: {}", Name(), error.what());
        return {};
    }
    if (pending == nullptr) {
        Finish(callback);
        return {};
    }
    CoroutinesManager* host = CoroutinesManager::Instance();
    if (host == nullptr) { // quitting: nothing may outlive this frame
        executingIndex = -1;
        isExecuting = false;
        return {};
    }
    return host->StartRoutine(Run(std::static_pointer_cast<IActionsList>(shared_from_this()),
                                  eng::Ref<eng::SceneObject>(target), std::move(callback), std::move(parameters), i,
                                  std::static_pointer_cast<IAction>(pending->shared_from_this()),
                                  callbackOwner != nullptr ? callbackOwner->SharedLife() : nullptr),
                              {});
}

eng::Routine IActionsList::ExecuteCoroutine(eng::SceneObject* target, Callback callback, ActionParameters parameters) {
    // The routine owns a reference to the list, so it never runs on freed memory, whoever hosts it.
    return Run(std::static_pointer_cast<IActionsList>(shared_from_this()), eng::Ref<eng::SceneObject>(target),
               std::move(callback), std::move(parameters), 0, nullptr, nullptr);
}

IAction* IActionsList::RunInstant(eng::SceneObject* target, const ActionParameters& parameters, std::int64_t& i) {
    // The array is read again at every test: actions may change it while the run goes on.
    while (i < static_cast<std::int64_t>(actions.size()) && !cancelExecution) {
        IAction* action = actions[static_cast<std::size_t>(i)].Get();
        if (action == nullptr) {
            ++i;
            continue;
        }
        executingIndex = static_cast<std::int32_t>(i);
        if (!action->InstantExecute(target, actions, static_cast<int>(i), parameters)) return action;
        ++i;
    }
    return nullptr;
}

void IActionsList::Finish(Callback& callback) {
    executingIndex = -1;
    isExecuting = false;
    if (callback) callback();
}

eng::Routine IActionsList::Run(std::shared_ptr<IActionsList> self, eng::Ref<eng::SceneObject> target, Callback callback,
                               ActionParameters parameters, std::int64_t i, std::shared_ptr<IAction> pending,
                               std::shared_ptr<const void> callbackOwner) {
    IActionsList& list = *self;
    IAction* action = pending.get();
    if (action == nullptr) {
        list.cancelExecution = false;
        list.isExecuting = true;
        action = list.RunInstant(target.Get(), parameters, i);
    }
    while (action != nullptr) {
        eng::Routine routine = action->Execute(target.Get(), list.actions, static_cast<int>(i), parameters);
        list.actionCoroutine = ActionCoroutine(std::move(routine), action->shared_from_this());
        co_yield list.actionCoroutine.Handle();
        const eng::RoutineValue result = list.actionCoroutine.Result();
        // A form that produced nothing, or none last, breaks the contract. The run ends here but still
        // counts as finished: otherwise the list could never run again, and a foreground list would
        // block every other one for the rest of the process.
        if (result.kind == eng::RoutineValue::Kind::Nothing || result.kind == eng::RoutineValue::Kind::None) break;
        if (result.kind == eng::RoutineValue::Kind::Int) i += result.value;
        if (i >= static_cast<std::int64_t>(list.actions.size())) break;
        if (i < 0) i = -1;
        ++i;
        action = list.RunInstant(target.Get(), parameters, i);
    }
    list.Finish(callback);
    (void)callbackOwner; // held only to keep the callback's owner in memory until here
}

void IActionsList::Cancel() {
    if (isExecuting) cancelExecution = true;
}

void IActionsList::Stop() {
    if (!isExecuting) return;
    cancelExecution = true;
    if (executingIndex < 0 || static_cast<std::size_t>(executingIndex) >= actions.size()) return;
    if (IAction* action = actions[static_cast<std::size_t>(executingIndex)].Get()) action->Stop();
}

} // namespace Tavrin::Core
