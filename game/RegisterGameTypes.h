#pragma once

/// Registers every component type of the game (no namespace) with the TypeRegistry, so scene files can place
/// them. Needs the engine's and the framework's types registered first; calling it again does nothing.
void RegisterGameTypes();
