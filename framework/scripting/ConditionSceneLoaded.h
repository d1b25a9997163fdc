#pragma once

#include "framework/core/ICondition.h"

#include <string>

namespace Tavrin::Core {

/// Whether a scene of that name is loaded.
class ConditionSceneLoaded : public ICondition {
public:
    using ICondition::Check;

    std::string sceneName;

    bool Check(eng::SceneObject* target) override;

    template <class V> void Fields(V& v) { v("sceneName", sceneName); }
};

} // namespace Tavrin::Core
