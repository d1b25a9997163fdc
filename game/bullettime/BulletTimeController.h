#pragma once

#include "game/bullettime/Bullet.h"
#include "game/bullettime/BulletTrackingSetup.h"
#include "game/bullettime/CameraCartController.h"
#include "game/bullettime/TargetTrackingSetup.h"
#include "game/bullettime/TimeScaleController.h"
#include "game/bullettime/TrackcamPathController.h"

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/rig/CameraSwitcher.h"
#include "engine/rig/Track.h"

#include <optional>
#include <vector>

/// The bullet-time sequence of the last kill of a level, which takes over a shot after the bullet is launched.
///
/// Following: the player's controls go off and a dolly camera rides a track cloned beside the bullet (parented to
/// it), at normal speed, timed to reach the end of its track as the bullet reaches the target. Finishing: in the
/// first frame the bullet is strictly within distanceToChangeCamera of the target, the bullet-side clones go, the
/// kill is reported, a dolly camera on a track cloned at the zombie takes the view and time slows down; then,
/// finishingCameraDuration seconds of REAL time later, the switcher's object goes off, the controls come back,
/// the time scale is 1 and the zombie-side clones and the bullet are destroyed. Setups are picked at random among
/// those whose templates say they are clear, with the World's seeded random source.
///
/// One report per shot, owned by the bullet (Bullet::ReportHit): the cut reports through it, so the bullet's own
/// arrival does not lower "level-enemy-count" a second time, a bullet that has already reported (it reached its
/// point before the cut could be seen) is not reported again by the cut, and a cut that found no EnemyController
/// leaves the bullet to report when it arrives.
class BulletTimeController : public eng::Behavior {
public:
    /// The switcher on the second rendering camera; its object is switched on for the sequence and off at its end.
    eng::Ref<eng::rig::CameraSwitcher> cameraBrain;
    /// Candidate setups for the view beside the bullet, each with its distance window. "Tacking", not
    /// "Tracking", on purpose: scene files name it so.
    std::vector<BulletTrackingSetup> bulletTackingSetup;
    /// Candidate setups for the view at the zombie.
    std::vector<TargetTrackingSetup> enemyTrackingSetup;
    /// The player's shooting controller; its object is switched off for the sequence and on at its end. Held as a
    /// Behavior because the shooting library builds on this one, not the other way round.
    eng::Ref<eng::Behavior> shootingController;
    /// Bullet-to-target distance (world units) below which the view cuts to the zombie.
    float distanceToChangeCamera = 0.0f;
    /// Seconds of real (unscaled) time from the cut to the end of the sequence.
    float finishingCameraDuration = 0.0f;

    /// The TimeScaleController on this object, found when the component is created.
    eng::Ref<TimeScaleController> timeScaleController;

    /// The current cloned track.
    eng::Ref<eng::rig::Track> trackInstance;
    /// The current cloned dolly.
    eng::Ref<CameraCartController> dollyInstance;
    /// The bullet being followed; none while idle.
    eng::Ref<Bullet> activeBullet;
    /// The shot's hit point.
    eng::Vector3 targetPosition;
    /// Scratch list: the setups that passed the last clearance test.
    std::vector<TargetTrackingSetup> clearTracks;
    /// The cut to the zombie has happened in this sequence.
    bool isLastCameraActive = false;

    template <class V> void Fields(V& v) {
        v("cameraBrain", cameraBrain);
        v("bulletTackingSetup", bulletTackingSetup);
        v("enemyTrackingSetup", enemyTrackingSetup);
        v("shootingController", shootingController);
        v("distanceToChangeCamera", distanceToChangeCamera);
        v("finishingCameraDuration", finishingCameraDuration);
    }

    /// Takes over the shot of `bullet` (launched, flying) at `target`: starts from a reset and plays the sequence
    /// when a clear bullet setup's window strictly holds the bullet's distance to `target`. With none nothing
    /// changes and the bullet reports the kill itself. A missing cameraBrain, shootingController or
    /// TimeScaleController is a configuration error raised before anything is staged.
    void StartSequence(Bullet* bullet, eng::Vector3 target);
    /// Keeps in clearTracks the setups, in order, whose track template is clear at `trans` turned by
    /// `orientation`, and returns one of them with equal chances; none when none is clear. A setup lacking a
    /// template (or its track) is passed over with an error in the log.
    std::optional<TargetTrackingSetup> SelectTrackingSetup(const eng::Transform& trans,
                                                           const std::vector<TargetTrackingSetup>& setups,
                                                           eng::Quaternion orientation);
    /// The template's own test at `trans`, with the distance from `trans` to the shot's hit point.
    bool CheckIfPathIsClear(TrackcamPathController& path, const eng::Transform& trans, eng::Quaternion orientation);
    /// trackInstance = a clone of the template's track object made a child of `bulletTransform`, placed
    /// relative to it as the template is placed relative to the world origin.
    void CreateBulletPath(eng::Transform& bulletTransform, TrackcamPathController& selectedPath);
    /// trackInstance = a clone of the template's track object at `enemytransform`'s position, turned by the yaw of
    /// the root of `bulletTransform`'s hierarchy; not parented.
    void CreateEnemyPath(const eng::Transform& enemytransform, const eng::Transform& bulletTransform,
                         TrackcamPathController& selectedPath);
    /// dollyInstance = a clone of the setup's dolly template at the template's own pose; not parented.
    void CreateDolly(const TargetTrackingSetup& setup);
    /// Bullet speed x trackInstance's length / the bullet's distance to the target, so the cart covers its track
    /// as the bullet covers that distance; 0 without a track or a bullet.
    float CalculateDollySpeed() const;
    /// The bullet is strictly within distanceToChangeCamera of the target.
    bool CheckIfBulletIsNearTarget() const;
    /// The cut, once per sequence and only while a bullet is followed: the bullet-side clones go, the bullet reports
    /// the kill (to the EnemyController that EnemyController::Find gives: the hit object's direct parent in a level
    /// laid out as it should be), the zombie-side rig is built and time slowed when a zombie setup is clear, and
    /// FinishSequence starts. A hit object without a controller is logged as an error; the sequence goes on.
    void ChangeCamera();
    /// Destroys the objects of trackInstance and dollyInstance; those already gone are skipped.
    void DestroyTrackcamSetup();
    /// After finishingCameraDuration real seconds: the switcher's object off, the shooting controller's on, time
    /// scale 1, the clones and the bullet destroyed, back to idle. Hosted on this component.
    eng::Routine FinishSequence();
    /// Back to idle: no clones, no bullet, a zero target, no cut, an empty clearTracks.
    void ResetVariables();

    /// Finds the TimeScaleController.
    void OnCreated() override;
    /// Cuts when the followed bullet is near its target.
    void OnUpdate() override;
};
