#pragma once

namespace eng {
class SceneObject;
}

namespace Tavrin::Variables {

/// How variables find the player's and the main camera's objects. The scene hooks (HookPlayer, HookCamera)
/// will answer here once they exist; until then there is no player, and the main camera is the engine's.
class SceneHookLookup {
public:
    /// The player's object; none while no player hook exists.
    static eng::SceneObject* HookPlayer();
    /// The main camera's object (eng::Camera::Main of the current World), or none.
    static eng::SceneObject* HookCamera();
};

} // namespace Tavrin::Variables
