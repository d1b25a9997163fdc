#pragma once

namespace Tavrin {

/// Registers the flow-control actions (namespace "Tavrin.Core": ActionActions, ActionCancelActions,
/// ActionConditions, ActionTrigger, ActionRestartActions, ActionMethods, ActionTimescale, ActionStoreRaycastMouse,
/// ActionComment) and the TimeManager. RegisterScriptingTypes calls it once the types they build on are
/// registered; calling it again does nothing.
void RegisterFlowTypes();

} // namespace Tavrin
