#pragma once

namespace eng {
class SceneObject;
}

namespace Tavrin::Variables {

/// How variables find the player's and the main camera's objects: through the scene hooks (HookPlayer,
/// HookCamera).
class SceneHookLookup {
public:
    /// The player hook's object; none while no player hook exists.
    static eng::SceneObject* HookPlayer();
    /// The camera hook's object; without a camera hook, the engine's main camera (eng::Camera::Main of the
    /// current World), or none.
    static eng::SceneObject* HookCamera();
};

} // namespace Tavrin::Variables
