#include "game/shooting/PlayerShootingController.h"

#include "game/common/ConfigurationError.h"
#include "game/common/GameNames.h"
#include "game/enemies/EnemyController.h"

#include "framework/audio/AudioManager.h"
#include "framework/characters/Character.h"
#include "framework/core/DatabaseGeneral.h"
#include "framework/core/EventDispatchManager.h"
#include "framework/variables/VariablesManager.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Instantiate.h"

#include <fmt/format.h>

#include <optional>

using Tavrin::Variables::VariablesManager;

namespace {

constexpr std::string_view TYPE = "PlayerShootingController";

void Dispatch(std::string_view name, eng::SceneObject* invoker) {
    if (auto* events = Tavrin::Core::EventDispatchManager::Instance()) events->Dispatch(name, invoker);
}

} // namespace

void PlayerShootingController::OnCreated() {
    eng::Button& button = Require(shootButton.Get(), *this, TYPE, "no shootButton");
    eng::Slider& slider = Require(zoomSlider.Get(), *this, TYPE, "no zoomSlider");
    // Bound to this component, so a destroyed controller is no longer called.
    button.onClick.Add(*this, [this] { isShooting = true; });
    scrollInput = slider.maxValue - slider.Value();
    slider.onValueChanged.Add(*this, [this](float) { OnZoomChanged(); });
}

void PlayerShootingController::OnZoomChanged() {
    // The value handed over is not used: the slider is read again.
    const eng::Slider& slider = Require(zoomSlider.Get(), *this, TYPE, "no zoomSlider");
    isScopeEnabled = slider.Value() > slider.minValue;
    scrollInput = slider.maxValue - slider.Value();
}

void PlayerShootingController::OnUpdate() {
    HandleScope();
    if (isShooting) Shoot();
}

void PlayerShootingController::HandleShooting() {
    if (isShooting) Shoot();
}

void PlayerShootingController::HandleScope() {
    Scope& s = Require(scope.Get(), *this, TYPE, "no scope");
    s.SetScopeFOV(scrollInput);
    // After the set: in the first frame with the scope up the view still starts at its widest.
    if (!wasScopeOn) s.ResetScopeFOV();
    s.SetScopeFlag(isScopeEnabled);
    wasScopeOn = isScopeEnabled;
}

float PlayerShootingController::getTotalAmmo() const {
    return VariablesManager::GetGlobal(GameNames::TOTAL_AMMO).As<float>();
}

float PlayerShootingController::getCurrentAmmo() const {
    return VariablesManager::GetGlobal(ammoKey).As<float>();
}

float PlayerShootingController::getEnemyCount() const {
    return VariablesManager::GetGlobal(GameNames::LEVEL_ENEMY_COUNT).As<float>();
}

void PlayerShootingController::reduceAmmo() {
    RequireNumber(ammoKey);
    eng::PreferenceStore& preferences =
        Require(GetWorld().GetService<eng::PreferenceStore>(), *this, TYPE, "no preference store");
    const float v = getCurrentAmmo() - 1.0f;
    preferences.SetFloat(ammoKey, v);
    VariablesManager::SetGlobal(ammoKey, v);
}

void PlayerShootingController::RequireNumber(std::string_view name) const {
    if (VariablesManager::GetGlobalType(name) != Tavrin::Variables::DataType::Number)
        ThrowConfigurationError(*this, TYPE, fmt::format("\"{}\" is not a declared Number variable", name));
}

void PlayerShootingController::Shoot() {
    // Taken first: a shot the scene cannot make is reported once, not in every frame a latched press would stay.
    isShooting = false;
    RequireNumber(GameNames::TOTAL_AMMO);
    const float ammo = getTotalAmmo();

    // "Not above 0" also takes NaN as empty.
    if (!(ammo > 0.0f)) {
        eng::AudioSource& source = Require(audioSource.Get(), *this, TYPE, "no audioSource");
        source.clip = emptyAmmoSound;
        source.Play();
        Dispatch(GameNames::NO_AMMO_LEFT, &Object());
        return;
    }

    // Everything a shot may need, checked before anything is spent or launched.
    RequireNumber(ammoKey);
    RequireNumber(GameNames::LEVEL_ENEMY_COUNT);
    eng::World& world = GetWorld();
    Require(world.GetService<eng::PreferenceStore>(), *this, TYPE, "no preference store");
    eng::Camera& camera = Require(eng::Camera::Main(world), *this, TYPE, "no main camera");
    eng::PhysicsWorld& physics = Require(world.GetService<eng::PhysicsWorld>(), *this, TYPE, "no physics world");
    eng::Transform& muzzle = Require(bulletSpawnTransform.Get(), *this, TYPE, "no bulletSpawnTransform");
    BulletTimeController& sequence = Require(bulletTimeController.Get(), *this, TYPE, "no bulletTimeController");
    eng::SceneObject& prototype = Require(bulletPrefab.prototype.get(), *this, TYPE, "no bulletPrefab");
    const Bullet& prototypeBullet =
        Require(prototype.GetComponent<Bullet>(), *this, TYPE, "the bulletPrefab has no Bullet");
    Require(prototypeBullet.visualTransform.Get(), *this, TYPE, "the bulletPrefab's Bullet has no visualTransform");

    if (auto* audio = Tavrin::Audio::AudioManager::Instance())
        audio->PlaySound2D(shootingSound, 0.0f, 1.0f, Tavrin::Core::DatabaseGeneral::Load()->soundAudioMixer);
    reduceAmmo();

    const std::optional<eng::RaycastHit> hit = physics.Raycast(camera.ViewportPointToRay({0.5f, 0.5f, 0.0f}));
    if (!hit) return;

    // Everything needed of the hit is taken now: listeners of the events below may move or destroy things.
    eng::SceneObject& shot = *hit->object();
    const eng::Ref<eng::SceneObject> shotRef(&shot);
    const eng::Ref<eng::Transform> hitTransform(hit->transform());
    const eng::Vector3 hitPoint = hit->point;
    EnemyController* enemy = EnemyController::Find(shot);
    const eng::Vector3 muzzlePosition = muzzle.Position();
    if (enemy == nullptr) return;
    const eng::Ref<EnemyController> enemyRef(enemy);
    const eng::Ref<eng::Transform> muzzleRef(&muzzle);
    const eng::Ref<BulletTimeController> sequenceRef(&sequence);

    VariablesManager::SetGlobal(GameNames::ENEMY_OBJECT, &shot);
    if (getEnemyCount() > 1.0f) {
        enemy->OnEnemyShot(&shot);
        return;
    }

    // The last enemy: frozen where it stands until the kill is reported.
    if (auto* character = shot.GetComponent<Tavrin::Characters::Character>()) {
        Tavrin::Characters::CharacterAnimator& animator =
            Require(character->animator.Get(), *this, TYPE, "the hit Character has no CharacterAnimator");
        Require(animator.animator.Get(), *this, TYPE, "the hit CharacterAnimator has no animator").SetEnabled(false);
        character->characterLocomotion.SetDirectionalDirection(eng::Vector3::zero, nullptr);
    }
    Dispatch(GameNames::ENEMY_WILL_DIE_SOON, &shot);
    if (!shotRef || !enemyRef) return; // a listener destroyed the zombie

    if (eng::Vector3::Distance(hitPoint, muzzlePosition) < minDistanceToPlayAnimation) {
        enemy->OnEnemyShot(&shot);
        return;
    }

    // Listeners of the events may have removed the muzzle or the sequence: asked again before the launch.
    eng::Transform& spawn = Require(muzzleRef.Get(), *this, TYPE, "no bulletSpawnTransform");
    BulletTimeController& follow = Require(sequenceRef.Get(), *this, TYPE, "no bulletTimeController");
    eng::SceneObject* clone = eng::Instantiate(prototype, spawn.Position(), spawn.Rotation());
    if (clone == nullptr) return; // Instantiate logged why
    Bullet& bullet = Require(clone->GetComponent<Bullet>(), *this, TYPE, "the bulletPrefab has no Bullet");
    bullet.Launch(shootingForce, hitTransform.Get(), hitPoint);
    follow.StartSequence(&bullet, hitPoint);
}
