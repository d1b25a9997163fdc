#pragma once

#include "framework/variables/Boxed.h"
#include "framework/variables/VariableProperty.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tavrin::Core {

/// The live scene object `variable` holds when read for `invoker`; null for any other value, none, or a
/// destroyed object. The flow actions' Variable sources pick their component on it.
inline eng::SceneObject* HeldSceneObject(Variables::VariableProperty& variable, eng::SceneObject* invoker) {
    const Variables::Boxed value = variable.Get(invoker);
    return value.Is<eng::Ref<eng::SceneObject>>() ? value.As<eng::Ref<eng::SceneObject>>().Get() : nullptr;
}

/// Holds an action's "starting" flag up for a scope, however the scope is left. An action that starts another
/// list sees the flag still up when that list reaches the same action again before the start returned: a
/// cycle that would start itself until the stack runs out.
class StartingScope {
public:
    explicit StartingScope(bool& flag) : flag_(flag) { flag_ = true; }
    StartingScope(const StartingScope&) = delete;
    StartingScope& operator=(const StartingScope&) = delete;
    ~StartingScope() { flag_ = false; }

private:
    bool& flag_;
};

} // namespace Tavrin::Core
