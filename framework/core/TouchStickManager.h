#pragma once

#include "framework/core/Singleton.h"
#include "framework/core/TouchStick.h"

#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/math/Vector2.h"

#include <string_view>

namespace eng {
class Scene;
class SceneManager;
enum class LoadSceneMode;
} // namespace eng

namespace Tavrin::Core {

/// Owns the on-screen touch stick: made from the general settings' touch-stick template (or the one at
/// RESOURCE_PATH when the settings name none) as a child of the manager's object, which is kept across scene
/// loads. The stick shows while a player hook exists (decided at every scene load) and, when polled, while the
/// player is controllable.
///
/// A manager placed in a scene sets itself up when it wakes, as one made on first use does; place it on a root
/// object, since its whole hierarchy is kept.
class TouchStickManager : public Singleton<TouchStickManager> {
public:
    /// Resource path of the default stick template.
    static constexpr std::string_view RESOURCE_PATH = "Tavrin/Input/TouchStick";
    /// Whether the player character uses the stick also off handsets. Reset with the World.
    static inline bool FORCE_USAGE = false;

    /// The stick made from the template; none when there was no template.
    eng::Ref<TouchStick> touchStick;

    /// The stick's direction for `player` (a character: anything with IsControllable()), as the
    /// controllability overload below decides.
    template <class Player> eng::Vector2 GetDirection(const Player& player) {
        return GetDirection(player.IsControllable());
    }
    /// With a controllable player: shows the stick and gives its direction; otherwise hides it and gives zero.
    /// Zero, showing nothing, without a stick.
    virtual eng::Vector2 GetDirection(bool playerIsControllable);
    /// Switches the stick's object on or off; nothing without a stick.
    virtual void SetVisibility(bool visible);
    /// Re-subscribes to the player's controllability event, whose handler does nothing: visibility follows
    /// controllability when the stick is polled.
    void UpdatePlayerEvents();

    TouchStickManager() { (void)&RESET; }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    void SetUp();
    void OnSceneLoaded(eng::Scene& scene, eng::LoadSceneMode mode);
    static void ResetStatics() { FORCE_USAGE = false; }

    eng::SceneManager* scenes_ = nullptr; // whose sceneLoaded this listens to
    int sceneLoadedId_ = 0;
    bool setUp_ = false;

    static inline eng::StaticReset RESET{&TouchStickManager::ResetStatics};
};

} // namespace Tavrin::Core
