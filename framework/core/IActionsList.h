#pragma once

#include "framework/core/IAction.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SmallFunction.h"

#include <cstdint>
#include <memory>

namespace eng {
class Log;
class SceneObject;
} // namespace eng

namespace Tavrin::Core {

/// An ordered array of actions and its sequential executor. Runs live on the CoroutinesManager, so
/// destroying or switching off the list's object neither stops nor pauses them. An action that throws (its
/// instant form, the making of its routine or a step of it) is logged with its object's name and ends the
/// run there; the run still counts as finished: the list is idle again and the callback runs.
class IActionsList : public eng::Behavior {
public:
    /// Completion callback of a run.
    using Callback = eng::SmallFunction<void()>;

    /// The resumable action a run is waiting on. The host steps the action's routine itself, which paces
    /// it exactly as the action asks, and keeps its last value in the handle: the wrapper has no routine of
    /// its own in between, so its handle and its target are the same routine.
    class ActionCoroutine {
    public:
        /// None: no routine, no result.
        ActionCoroutine() = default;
        /// Starts `routine` on the CoroutinesManager at once (its first step runs now); `owner` (the
        /// action) is kept in memory while it runs, and a step that throws is logged with its name.
        ActionCoroutine(eng::Routine routine, std::shared_ptr<const eng::IRoutineHost> owner);

        /// The host's handle of the action's routine; empty when it could not start.
        const eng::RoutineHandle& Handle() const { return handle_; }
        /// The wrapped action routine, as the host runs it (the routine Handle() refers to).
        const eng::RoutineHandle& target() const { return handle_; }
        /// The last value the wrapped routine produced: Kind::Nothing until it produces one (none, as
        /// Kind::None is), kept after it ends.
        eng::RoutineValue result() const { return handle_.LastValue(); }
        /// result(), under the name the executor reads.
        eng::RoutineValue Result() const { return result(); }
        /// Ends the routine through the host.
        void Stop() const { handle_.Stop(); }

    private:
        eng::RoutineHandle handle_;
    };

    /// The actions, run in order; empty entries are skipped. Set in the editor.
    ActionArray actions;
    /// Index of the action being executed; -1 when idle.
    std::int32_t executingIndex = -1;
    /// True from the moment a run is requested until it ends.
    bool isExecuting = false;
    /// The resumable action awaited last; it stays after the run.
    ActionCoroutine actionCoroutine;
    /// Asks the run to end after the current action.
    bool cancelExecution = false;

    /// Starts a run on the shared host; its first step (every leading instant action) runs inside this
    /// call. `callback` runs when the run ends (a callback that throws is logged with this list's name);
    /// `callbackOwner`, when given, is kept in memory until then (taken only if the run outlasts the call).
    /// Returns the run's handle (empty when it ended at once or no host can be had).
    eng::RoutineHandle Execute(eng::SceneObject* target, Callback callback, ActionParameters parameters,
                               const eng::Component* callbackOwner = nullptr);
    /// The run as a routine, not started, for callers that wait for the whole list.
    eng::Routine ExecuteCoroutine(eng::SceneObject* target, Callback callback, ActionParameters parameters);
    /// During a run: no further action starts after the current one, then the run ends normally.
    void Cancel();
    /// During a run: as Cancel, and the current action is asked to stop.
    void Stop();

    void OnCreated() override;

    template <class V> void Fields(V& v) { v("actions", actions); }

private:
    /// The run from position `i`; with `pending`, that action's instant form already returned false.
    /// `log` is the World's, which outlives every routine; the list's object may not.
    static eng::Routine Run(std::shared_ptr<IActionsList> self, eng::Ref<eng::SceneObject> target, Callback callback,
                            ActionParameters parameters, std::int64_t i, std::shared_ptr<IAction> pending,
                            std::shared_ptr<const void> callbackOwner, eng::Log* log);
    /// Runs instant actions from position `i` on; returns the first whose instant form returned false (`i` at
    /// it), or null once the run is over (also when one threw: logged, the run ends there).
    IAction* RunInstant(eng::Log& log, eng::SceneObject* target, const ActionParameters& parameters, std::int64_t& i);
    /// Makes the list idle, then runs the callback.
    void Finish(eng::Log& log, Callback& callback);
};

} // namespace Tavrin::Core
