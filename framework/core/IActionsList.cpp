#include "framework/core/IActionsList.h"

#include "framework/core/CoroutinesManager.h"

#include "engine/core/Guarded.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tavrin::Core {

IActionsList::ActionCoroutine::ActionCoroutine(eng::Routine routine, std::shared_ptr<const eng::IRoutineHost> owner) {
    if (CoroutinesManager* host = CoroutinesManager::Instance())
        handle_ = host->StartRoutineFor(std::move(routine), std::move(owner));
}

void IActionsList::OnCreated() {
    executingIndex = -1;
    isExecuting = false;
}

eng::RoutineHandle IActionsList::Execute(eng::SceneObject* target, Callback callback, ActionParameters parameters,
                                         const eng::Component* callbackOwner) {
    cancelExecution = false;
    isExecuting = true;
    eng::Log& log = GetWorld().GetLog();
    // The leading instant actions run here, as the run's first step would: a list of instant actions costs
    // no routine at all.
    std::int64_t i = 0;
    IAction* pending = RunInstant(log, target, parameters, i);
    if (pending == nullptr) {
        Finish(log, callback);
        return {};
    }
    CoroutinesManager* host = CoroutinesManager::Instance();
    if (host == nullptr) { // quitting: nothing may outlive this frame
        executingIndex = -1;
        isExecuting = false;
        return {};
    }
    if (!host->CanHost()) { // switched off: the run cannot go on, and ends as finished
        log.Warning("Action list on '{}' ended at action {}: the routine host '{}' is inactive", Name(), i,
                    host->Name());
        Finish(log, callback);
        return {};
    }
    return host->StartRoutine(Run(std::static_pointer_cast<IActionsList>(shared_from_this()),
                                  eng::Ref<eng::SceneObject>(target), std::move(callback), std::move(parameters), i,
                                  std::static_pointer_cast<IAction>(pending->shared_from_this()),
                                  callbackOwner != nullptr ? callbackOwner->SharedLife() : nullptr, &log),
                              {});
}

eng::Routine IActionsList::ExecuteCoroutine(eng::SceneObject* target, Callback callback, ActionParameters parameters) {
    // The routine owns a reference to the list, so it never runs on freed memory, whoever hosts it.
    return Run(std::static_pointer_cast<IActionsList>(shared_from_this()), eng::Ref<eng::SceneObject>(target),
               std::move(callback), std::move(parameters), 0, nullptr, nullptr, &GetWorld().GetLog());
}

IAction* IActionsList::RunInstant(eng::Log& log, eng::SceneObject* target, const ActionParameters& parameters,
                                  std::int64_t& i) {
    // The array is read again at every test: actions may change it while the run goes on.
    while (i < static_cast<std::int64_t>(actions.size()) && !cancelExecution) {
        IAction* action = actions[static_cast<std::size_t>(i)].Get();
        if (action == nullptr) {
            ++i;
            continue;
        }
        executingIndex = static_cast<std::int32_t>(i);
        bool done = true;
        if (!eng::Guarded(log, "action", *action,
                          [&] { done = action->InstantExecute(target, actions, static_cast<int>(i), parameters); }))
            return nullptr;
        if (!done) return action;
        ++i;
    }
    return nullptr;
}

void IActionsList::Finish(eng::Log& log, Callback& callback) {
    executingIndex = -1;
    isExecuting = false;
    if (callback) eng::Guarded(log, "completion callback", *this, callback);
}

eng::Routine IActionsList::Run(std::shared_ptr<IActionsList> self, eng::Ref<eng::SceneObject> target, Callback callback,
                               ActionParameters parameters, std::int64_t i, std::shared_ptr<IAction> pending,
                               std::shared_ptr<const void> callbackOwner, eng::Log* log) {
    IActionsList& list = *self;
    IAction* action = pending.get();
    if (action == nullptr) {
        list.cancelExecution = false;
        list.isExecuting = true;
        action = list.RunInstant(*log, target.Get(), parameters, i);
    }
    while (action != nullptr) {
        eng::Routine routine;
        if (!eng::Guarded(*log, "action", *action, [&] {
                routine = action->Execute(target.Get(), list.actions, static_cast<int>(i), parameters);
            }))
            break;
        list.actionCoroutine = ActionCoroutine(std::move(routine), action->shared_from_this());
        co_yield list.actionCoroutine.Handle();
        // The host logged the failure with the action's name; the run ends there.
        if (eng::RoutineScheduler::Failed(list.actionCoroutine.Handle())) break;
        const eng::RoutineValue result = list.actionCoroutine.Result();
        // A form that produced nothing, or none last, breaks the contract. The run ends here but still
        // counts as finished, as a failure does: otherwise the list could never run again, and a foreground
        // list would block every other one for the rest of the process.
        if (result.kind == eng::RoutineValue::Kind::Nothing || result.kind == eng::RoutineValue::Kind::None) break;
        if (result.kind == eng::RoutineValue::Kind::Int) i += result.value;
        if (i >= static_cast<std::int64_t>(list.actions.size())) break;
        if (i < 0) i = -1;
        ++i;
        action = list.RunInstant(*log, target.Get(), parameters, i);
    }
    list.Finish(*log, callback);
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
