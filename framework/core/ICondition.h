#pragma once

#include "framework/core/IAction.h"

#include "engine/core/Component.h"

namespace eng {
class SceneObject;
} // namespace eng

namespace Tavrin::Core {

/// Base of every condition: answers true or false for the run's invoker. Lists call the three-argument form;
/// a condition overrides the form whose arguments it needs (most the one with the target) and writes
/// `using ICondition::Check;` so the others stay visible.
class ICondition : public eng::Behavior {
public:
    /// Base: true.
    virtual bool Check();
    /// Base: `Check()`.
    virtual bool Check(eng::SceneObject* target);
    /// Base: `Check(target)`.
    virtual bool Check(eng::SceneObject* target, const ActionParameters& parameters);

protected:
    ICondition() = default;
};

} // namespace Tavrin::Core
