/*
 * Runs the camera sequence as a small state machine: no activeBullet means idle, a bullet without
 * the cut flag means following, and the flag set means finishing. StartSequence enters the second
 * state, the frame update watches the distance and calls ChangeCamera, and the FinishSequence
 * routine leads back to idle. Both views share the trackInstance and dollyInstance slots, so the
 * first pair must be destroyed before the second is built. In each view the track is cloned before
 * the dolly is initialised on it.
 */
#include "game/bullettime/BulletTimeController.h"

#include "game/common/ConfigurationError.h"
#include "game/enemies/EnemyController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"

#include <cstddef>

namespace {

constexpr std::string_view TYPE = "BulletTimeController";

/// The component of `clone` (a copy of `original`'s object) that corresponds to `original`: the one at the same
/// place among the components of that type.
template <class T> T* CounterpartIn(eng::SceneObject& clone, const T& original) {
    // Matches by position in the two component lists: if the original is the second T on its
    // object, the second T on the clone is returned. Taking the first one found would pick the
    // wrong component on an object that has several.
    const std::vector<T*> originals = original.Object().template GetComponents<T>();
    const std::vector<T*> copies = clone.GetComponents<T>();
    for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i)
        if (originals[i] == &original) return copies[i];
    return nullptr;
}

/// A clone that Instantiate refused has been logged by it; the sequence cannot go on without it.
eng::SceneObject& Cloned(eng::SceneObject* clone, const eng::Component& owner) {
    return Require(clone, owner, TYPE, "a template could not be cloned");
}

} // namespace

void BulletTimeController::OnCreated() {
    // A missing component is accepted here and becomes an error only when a sequence is about to
    // be staged.
    timeScaleController = eng::Ref<TimeScaleController>(Object().GetComponent<TimeScaleController>());
}

// Only lets go of the references and destroys nothing, so clones still in the scene have to be
// destroyed before this runs.
void BulletTimeController::ResetVariables() {
    clearTracks.clear();
    isLastCameraActive = false;
    dollyInstance.Reset();
    activeBullet.Reset();
    trackInstance.Reset();
    targetPosition = eng::Vector3::zero;
}

void BulletTimeController::StartSequence(Bullet* bullet, eng::Vector3 target) {
    ResetVariables();
    Bullet& b = Require(bullet, *this, TYPE, "no bullet to follow");
    eng::Transform& bulletTransform = b.GetTransform();
    const float d = eng::Vector3::Distance(bulletTransform.Position(), target);

    std::vector<TargetTrackingSetup> candidates;
    // The distance window matters only for this filter; the candidates keep just the
    // TargetTrackingSetup part, which lets both views share one selection method.
    for (const BulletTrackingSetup& setup : bulletTackingSetup)
        if (setup.Holds(d)) candidates.push_back(setup);

    // Stored before the selection so that the clearance test measures to the hit point, as it does at the cut.
    targetPosition = target;
    const std::optional<TargetTrackingSetup> selected =
        SelectTrackingSetup(bulletTransform, candidates, bulletTransform.Rotation());
    if (!selected) {
        // No sequence: the camera, the time scale and the controls stay as they are; the bullet reports itself.
        ResetVariables();
        return;
    }

    eng::rig::CameraSwitcher& brain = Require(cameraBrain.Get(), *this, TYPE, "no cameraBrain");
    eng::Behavior& shooter = Require(shootingController.Get(), *this, TYPE, "no shootingController");
    // The result is not used yet. Time is first slowed at the cut, and an error raised there would
    // come after the controls were switched off and before the routine that restores them.
    Require(timeScaleController.Get(), *this, TYPE, "no TimeScaleController on its object");

    activeBullet = eng::Ref<Bullet>(&b);
    CreateBulletPath(bulletTransform, *selected->avaliableTrack);
    CreateDolly(*selected);
    brain.Object().SetActive(true);
    shooter.Object().SetActive(false);
    // Needs activeBullet and trackInstance, both set above; without either the speed would come
    // out as 0.
    const float speed = CalculateDollySpeed();
    dollyInstance->InitDolly(trackInstance.Get(), &bulletTransform, speed);
}

std::optional<TargetTrackingSetup>
BulletTimeController::SelectTrackingSetup(const eng::Transform& trans, const std::vector<TargetTrackingSetup>& setups,
                                          eng::Quaternion orientation) {
    clearTracks.clear();
    for (const TargetTrackingSetup& setup : setups) {
        TrackcamPathController* track = setup.avaliableTrack.Get();
        // Callers dereference the chosen setup's track, and the create methods require its path
        // and dolly, so an incomplete setup is dropped here while the others stay in the running.
        if (track == nullptr || !track->path || !setup.avaliableDolly) {
            GetWorld().GetLog().Error("{} on '{}': a setup lacks its avaliableTrack, its path or its avaliableDolly",
                                      TYPE, Object().Path());
            continue;
        }
        if (CheckIfPathIsClear(*track, trans, orientation)) clearTracks.push_back(setup);
    }
    if (clearTracks.empty()) return std::nullopt;
    // Relies on the upper bound being left out: with three clear setups k is 0, 1 or 2. The empty
    // list has already returned, so there is always an index to draw.
    const int k = GetWorld().GetRandom().RangeInt(0, static_cast<int>(clearTracks.size()));
    return clearTracks[static_cast<std::size_t>(k)];
}

bool BulletTimeController::CheckIfPathIsClear(TrackcamPathController& path, const eng::Transform& trans,
                                              eng::Quaternion orientation) {
    // For the bullet view this is the whole remaining flight; at the cut `trans` is the hit
    // object, so it is only the gap between that object's origin and the hit point.
    return path.CheckIfPathISClear(trans, eng::Vector3::Distance(trans.Position(), targetPosition), orientation);
}

void BulletTimeController::CreateBulletPath(eng::Transform& bulletTransform, TrackcamPathController& selectedPath) {
    const eng::rig::Track& path = Require(selectedPath.path.Get(), *this, TYPE, "a track template has no path");
    eng::SceneObject& clone =
        Cloned(eng::Instantiate(path.Object(), std::nullopt, std::nullopt, &bulletTransform, false), *this);
    // The template's pose in the world becomes the track's pose relative to the bullet.
    const eng::Transform& placement = selectedPath.GetTransform();
    // A template standing at (2, 1, 0) puts the track at (2, 1, 0) in the bullet's own space, so
    // the track travels with the bullet. The pose is read from the controller's object, while the
    // clone is made from the path's object.
    clone.GetTransform().SetLocalPosition(placement.Position());
    clone.GetTransform().SetLocalRotation(placement.Rotation());
    trackInstance = eng::Ref<eng::rig::Track>(CounterpartIn(clone, path));
}

void BulletTimeController::CreateEnemyPath(const eng::Transform& enemytransform, const eng::Transform& bulletTransform,
                                           TrackcamPathController& selectedPath) {
    const eng::rig::Track& path = Require(selectedPath.path.Get(), *this, TYPE, "a track template has no path");
    // Pitch and roll are dropped so the track stands level: a root turned by (20, 90, 5) gives a
    // track turned by (0, 90, 0).
    const eng::Quaternion yaw = eng::Quaternion::Euler(0.0f, bulletTransform.Root().EulerAngles().y, 0.0f);
    eng::SceneObject& clone = Cloned(eng::Instantiate(path.Object(), enemytransform.Position(), yaw), *this);
    trackInstance = eng::Ref<eng::rig::Track>(CounterpartIn(clone, path));
}

void BulletTimeController::CreateDolly(const TargetTrackingSetup& setup) {
    const CameraCartController& dolly =
        Require(setup.avaliableDolly.Get(), *this, TYPE, "a setup has no avaliableDolly");
    eng::SceneObject& clone = Cloned(eng::Instantiate(dolly.Object()), *this);
    dollyInstance = eng::Ref<CameraCartController>(CounterpartIn(clone, dolly));
}

float BulletTimeController::CalculateDollySpeed() const {
    const eng::rig::Track* track = trackInstance.Get();
    const Bullet* bullet = activeBullet.Get();
    if (track == nullptr || bullet == nullptr) return 0.0f;
    // Gives cart and bullet the same travel time. A bullet at 40 units per second with 20 to go
    // needs 0.5 s; on a track 10 long the cart gets 40 * 10 / 20 = 20 units per second and also
    // needs 0.5 s.
    return bullet->GetBulletSpeed() * track->Length() /
           eng::Vector3::Distance(bullet->GetTransform().Position(), targetPosition);
}

bool BulletTimeController::CheckIfBulletIsNearTarget() const {
    const Bullet* bullet = activeBullet.Get();
    // With a limit of 5, a distance of exactly 5 does not cut yet. The default limit of 0 lets no
    // distance pass, so the scene has to set a positive one.
    return bullet != nullptr &&
           eng::Vector3::Distance(bullet->GetTransform().Position(), targetPosition) < distanceToChangeCamera;
}

void BulletTimeController::OnUpdate() {
    // Stays true in the frames after the cut, because the bullet is kept until the end;
    // ChangeCamera's own guard turns those calls away.
    if (activeBullet && CheckIfBulletIsNearTarget()) ChangeCamera();
}

void BulletTimeController::ChangeCamera() {
    Bullet* bullet = activeBullet.Get();
    if (isLastCameraActive || bullet == nullptr) return;
    // Set before the kill is reported, so a listener that leads back here cannot start a second
    // cut.
    isLastCameraActive = true;
    DestroyTrackcamSetup();

    // Held as a reference, not a bare pointer, so that it can be tested again after the report,
    // when the object may be gone.
    const eng::Ref<eng::Transform> hit(bullet->GetHitEnemyTransform());
    // The order of the tests gives the log its meaning: an earlier report is ruled out first, so a
    // false result from ReportHit can only mean that no controller was found.
    if (hit && !bullet->isEnemyShot && !bullet->ReportHit())
        GetWorld().GetLog().Error("{} on '{}': the hit object '{}' has no EnemyController; the bullet reports when "
                                  "it arrives",
                                  TYPE, Object().Path(), hit->Object().Path());

    // Listeners of the kill's events may have removed the zombie or the bullet.
    if (hit && activeBullet) {
        const eng::Transform& bulletTransform = activeBullet->GetTransform();
        const eng::Quaternion yaw = eng::Quaternion::Euler(0.0f, bulletTransform.EulerAngles().y, 0.0f);
        const std::optional<TargetTrackingSetup> selected = SelectTrackingSetup(*hit, enemyTrackingSetup, yaw);
        if (selected) {
            CreateEnemyPath(*hit, bulletTransform, *selected->avaliableTrack);
            CreateDolly(*selected);
            dollyInstance->InitDolly(trackInstance.Get(), hit.Get(), 0.0f);
            Require(timeScaleController.Get(), *this, TYPE, "no TimeScaleController on its object").SlowDownTime();
        }
    }
    // Outside the block above on purpose: the controls must come back even when no zombie setup is
    // clear or the hit object has vanished.
    StartRoutine(FinishSequence());
}

void BulletTimeController::DestroyTrackcamSetup() {
    eng::World& world = GetWorld();
    if (eng::rig::Track* track = trackInstance.Get()) world.Destroy(track->Object());
    if (CameraCartController* dolly = dollyInstance.Get()) world.Destroy(dolly->Object());
}

eng::Routine BulletTimeController::FinishSequence() {
    // Real time, because game time may be slowed: at a time scale of 0.2, a wait of 2 game seconds
    // would last 10 real ones.
    co_yield eng::WaitRealSeconds{static_cast<double>(finishingCameraDuration)};
    // Each step tests its own reference instead of requiring it, so one object that has gone does
    // not keep the others from being restored.
    if (eng::rig::CameraSwitcher* brain = cameraBrain.Get()) brain->Object().SetActive(false);
    if (eng::Behavior* shooter = shootingController.Get()) shooter->Object().SetActive(true);
    if (TimeScaleController* time = timeScaleController.Get()) time->SpeedUpTime();
    DestroyTrackcamSetup();
    // The bullet has to last until here: when the cut found no controller, its own arrival is what
    // can still report the kill.
    if (Bullet* bullet = activeBullet.Get()) GetWorld().Destroy(bullet->Object());
    ResetVariables();
}
