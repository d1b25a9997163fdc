/*
 * Forces a change on a global by writing -1 now and the old value from a routine later.
 */
#include "game/levels/InitGlobalVars.h"

#include "framework/variables/VariablesManager.h"

#include "engine/core/Routine.h"

#include <cstdint>

namespace Tavrin::Core {

using Tavrin::Variables::VariablesManager;

namespace {

// The name is taken by value because the routine outlives the call that starts it.
eng::Routine Republish(std::string name, float value) {
    co_yield eng::WaitSeconds{0.0};
    VariablesManager::SetGlobal(name, value);
}

} // namespace

float InitGlobalVars::getVarValue() const {
    return VariablesManager::GetGlobal(varName).As<float>();
}

bool InitGlobalVars::InstantExecute(eng::SceneObject*, ActionArray&, int) {
    // Read before the -1 goes in, or the routine would restore -1.
    const float v = getVarValue();
    VariablesManager::SetGlobal(varName, std::int32_t{-1});
    StartRoutine(Republish(varName, v));
    return true;
}

} // namespace Tavrin::Core
