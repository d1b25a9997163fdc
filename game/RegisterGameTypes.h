#pragma once

/// Registers every component type the game's scenes are made of with the TypeRegistry: the engine's and the
/// framework's kinds they place, then the game's own (no namespace). Calling it again does nothing.
void RegisterGameTypes();
