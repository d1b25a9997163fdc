#pragma once

/// Registers the level flow's component and action types with the TypeRegistry; calling it again does nothing.
void RegisterLevelsTypes();
