#pragma once

#include "framework/core/IAction.h"
#include "framework/core/IActionsList.h"

#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace eng {
class SceneObject;
} // namespace eng

namespace Tavrin::Core {

/// The scene component that runs one action list: what triggers, clauses and buttons execute. A run request
/// while its list runs is dropped; so is a foreground request (runInBackground false) while another
/// foreground list runs anywhere in the process.
class Actions : public eng::Behavior {
public:
    /// True while a foreground list runs. Process-wide; reset with the World.
    static inline bool IS_BLOCKING_ACTION_RUNNING = false;

    /// The list this component runs; made on its own object when missing at creation or enabling.
    eng::Ref<IActionsList> actionsList;
    /// False: a foreground list, one at a time across the process.
    bool runInBackground = true;
    /// Destroy this component's whole object when a run finishes.
    bool destroyAfterFinishing = false;
    /// Set when the object is destroyed.
    bool isDestroyed = false;
    /// Raised with the target when a run starts; scene files bind it.
    eng::BoundEvent<eng::SceneObject*> onExecute;
    /// Raised when a run finishes; scene files bind it.
    eng::BoundEvent<> onFinish;

    /// The run request, with `target` as invoker (may be null); dropped silently when it cannot be served.
    virtual void Execute(eng::SceneObject* target, ActionParameters parameters);
    /// `Execute(null, parameters)`.
    virtual void Execute(ActionParameters parameters);
    /// `Execute(null, {})`.
    virtual void Execute();
    /// `Execute(target, {})`.
    virtual void ExecuteWithTarget(eng::SceneObject* target);
    /// The completion callback handed to the list: raises onFinish, releases the foreground rule, destroys
    /// the object when asked and not destroyed already.
    virtual void OnFinish();
    /// Stops the list's run (the current action is asked to stop).
    virtual void Stop();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

    static void Operations(eng::BindableOperations& ops) {
        ops("Execute", static_cast<void (Actions::*)()>(&Actions::Execute));
        ops("Stop", &Actions::Stop);
    }

    template <class V> void Fields(V& v) {
        v("actionsList", actionsList);
        v("runInBackground", runInBackground);
        v("destroyAfterFinishing", destroyAfterFinishing);
        v("onExecute", onExecute);
        v("onFinish", onFinish);
    }

private:
    void EnsureList();
    void TrackList(IActionsList& list);

    /// The list's memory, so the destroyed hook can read it even when the list went with this object.
    std::weak_ptr<IActionsList> listLife_;
    /// The list listLife_ was taken for.
    const IActionsList* listLifeOf_ = nullptr;
};

} // namespace Tavrin::Core
