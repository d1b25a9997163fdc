#pragma once

#include "game/bullettime/BulletTimeController.h"
#include "game/common/GameNames.h"
#include "game/shooting/Scope.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

#include <string>
#include <string_view>

/// Turns the sniper screen's fire button and zoom slider into shots. Every frame it keeps the scope in step
/// with the slider; a press latched by the button fires one shot in the next frame the controller runs: it
/// checks and spends ammunition, plays the shot, casts a ray through the screen centre and decides what the hit
/// means. An enemy that is not the level's last dies at once; the last one is frozen and, from far enough away,
/// gets a bullet and the bullet-time sequence, else dies at once.
///
/// It meets the rest of the game through the global variables "total-ammo" and "level-enemy-count" (declared
/// Number variables) and "enemy-gameobject", the preference store, and the events "no-ammo-left" and
/// "enemy-will-die-soon". Missing references, services or declarations are configuration errors.
class PlayerShootingController : public eng::Behavior {
public:
    /// The scene's bullet-time sequence.
    eng::Ref<BulletTimeController> bulletTimeController;
    /// Template cloned for each bullet-time shot; its root carries a Bullet.
    eng::TemplateRef bulletPrefab;
    /// Muzzle: where bullets appear, and the point shot distances are measured from.
    eng::Ref<eng::Transform> bulletSpawnTransform;
    /// The sniper scope, kept in step with the zoom slider.
    eng::Ref<Scope> scope;
    /// Fire control: a click latches a shot.
    eng::Ref<eng::Button> shootButton;
    /// Zoom control; slider maximum minus its value is the scope's field of view.
    eng::Ref<eng::Slider> zoomSlider;
    /// Bullet speed in world units per second.
    float shootingForce = 0.0f;
    /// Shortest muzzle-to-hit distance that plays the bullet-time sequence.
    float minDistanceToPlayAnimation = 0.0f;
    /// Plays the empty-magazine sound.
    eng::Ref<eng::AudioSource> audioSource;
    /// Sound of a shot, played through the audio manager.
    eng::AssetRef<eng::AudioClip> shootingSound;
    /// Sound of a press with no ammunition left.
    eng::AssetRef<eng::AudioClip> emptyAmmoSound;

    /// The zoom slider is above its minimum.
    bool isScopeEnabled = false;
    /// Requested field of view: slider maximum minus slider value.
    float scrollInput = 0.0f;
    /// A fire press waits to be handled.
    bool isShooting = false;
    /// isScopeEnabled of the previous frame.
    bool wasScopeOn = false;
    /// The ammunition counter spent by shots: both the global variable and the preference key.
    std::string ammoKey = std::string(GameNames::TOTAL_AMMO);

    template <class V> void Fields(V& v) {
        v("bulletTimeController", bulletTimeController);
        v("bulletPrefab", bulletPrefab);
        v("bulletSpawnTransform", bulletSpawnTransform);
        v("scope", scope);
        v("shootButton", shootButton);
        v("zoomSlider", zoomSlider);
        v("shootingForce", shootingForce);
        v("minDistanceToPlayAnimation", minDistanceToPlayAnimation);
        v("audioSource", audioSource);
        v("shootingSound", shootingSound);
        v("emptyAmmoSound", emptyAmmoSound);
    }

    /// Fires one shot, taking the press. What the scene must give a shot (the declared counters, the World's
    /// services, the muzzle, the bullet template with its Bullet and visualTransform, the bullet-time sequence)
    /// is checked before anything is spent or launched: a configuration error then leaves the shot undone.
    void Shoot();
    /// The per-frame scope update: the field of view follows scrollInput, reset to the widest view in a frame
    /// whose previous frame had the scope off; then the animator flag.
    void HandleScope();
    /// Shoot when a press is waiting.
    void HandleShooting();
    /// The global "total-ammo", unboxed as a float.
    float getTotalAmmo() const;
    /// The global named by ammoKey, unboxed as a float.
    float getCurrentAmmo() const;
    /// The global "level-enemy-count", unboxed as a float.
    float getEnemyCount() const;
    /// Spends one ammunition: the counter minus 1 (no lower bound) into the preference store and the variable.
    void reduceAmmo();

    /// Listens to the button and the slider.
    void OnCreated() override;
    /// HandleScope, then Shoot when a press is waiting.
    void OnUpdate() override;

private:
    void OnZoomChanged();
    /// A ConfigurationError unless `name` is a declared Number variable.
    void RequireNumber(std::string_view name) const;
};
