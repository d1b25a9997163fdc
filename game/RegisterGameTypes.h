#pragma once

/// Registers every component type of the game (no namespace) with the TypeRegistry, so scene files can place
/// them, together with the camera rig's types its bullet-time templates are made of. Needs the engine's and the
/// framework's types registered first; calling it again does nothing.
void RegisterGameTypes();
