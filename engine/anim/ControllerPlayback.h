#pragma once

#include "engine/anim/AnimEval.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParameterTable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace eng {

struct Pose;

/// Where a controller's running state reads its parameters: values set on its own node first, then the animator's
/// of the same hash and kind, then the controller's declared default.
class ParameterSource {
public:
    ParameterSource(ParameterTable* own, Animator* animator, const AnimatorController& controller)
        : own_(own), animator_(animator), controller_(controller) {}

    float Float(std::int32_t hash) const;
    std::int32_t Int(std::int32_t hash) const;
    /// A bool's value, or whether a trigger is set.
    bool Flag(std::int32_t hash, AnimatorParameterKind kind) const;
    /// Unsets a trigger where it was read from.
    void ConsumeTrigger(std::int32_t hash) const;
    /// A layer's weight: the animator's setting when it has one, else `own`.
    float LayerWeight(int layer, float own) const;

private:
    ParameterTable::Value* Find(std::int32_t hash, AnimatorParameterKind kind) const;

    ParameterTable* own_;
    Animator* animator_;
    const AnimatorController& controller_;
};

/// The running state of one controller: per layer the states that play, newest last, with their normalized times
/// (1 = one length of the motion played) and weights. A transition adds its destination at weight 0 and fades it
/// in over the transition's duration while every older state fades out from the weight it had; once the fade
/// ends only the destination is left. Transitions are checked from the newest state only (also during a fade,
/// so a fade may be interrupted by the destination's own transitions), any-state transitions first, the first
/// whose conditions all hold winning; a trigger a transition tests is consumed when it is taken.
class ControllerPlayback {
public:
    /// States of one layer that play at once; a further transition drops the oldest.
    static constexpr std::size_t MAX_ACTIVE_STATES = 4;

    struct ActiveState {
        std::int32_t state = 0;
        double normalizedTime = 0.0;
        double previousNormalizedTime = 0.0;
        float weight = 1.0f;
        float startWeight = 1.0f;
        /// Entered and not yet evaluated: events at its very start are still to come.
        bool fresh = true;
    };

    explicit ControllerPlayback(std::shared_ptr<const AnimatorController> controller);

    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    /// Moves time on by `dt` seconds (already scaled by every speed above), fades, and takes transitions.
    void Advance(double dt, const ParameterSource& params);
    /// The pose now, layer over layer; with `sample` false only the events' bookkeeping is done. `weight` is the
    /// controller's weight in the whole blend, for the events it passes.
    void Evaluate(Pose& out, float weight, bool sample, const ParameterSource& params, AnimEvalContext& ctx);
    /// Puts the newest state of every layer at `seconds` of its motion (no events on the way).
    void SetTime(double seconds, const ParameterSource& params);
    /// Switches a layer to a state at once, at a normalized time.
    void Play(int layer, int state, double normalizedTime);
    /// Fades a layer to a state over `duration` seconds, as a transition would.
    void CrossFade(int layer, int state, float duration, double normalizedTime);

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    /// States playing on a layer, oldest first (the newest is the current one, or the destination of a fade).
    int ActiveCount(int layer) const;
    const ActiveState& Active(int layer, int index) const;
    bool IsInTransition(int layer) const { return ActiveCount(layer) > 1; }
    /// The layer's own weight (an animator's SetLayerWeight goes over it while evaluating).
    float LayerWeight(int layer) const;
    /// Layer 0 always counts fully; other layers take weights from 0 to 1.
    void SetLayerWeight(int layer, float weight);

    /// The length in seconds of a state's motion at the current parameters (a blend tree's is the blend of its
    /// children's).
    float MotionLength(const AnimatorController::Motion& motion, const ParameterSource& params) const;

private:
    struct LayerRun {
        std::array<ActiveState, MAX_ACTIVE_STATES> active;
        std::size_t count = 0;
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
        float weight = 1.0f;
    };

    void StartTransition(LayerRun& run, std::int32_t state, float duration, double normalizedTime);
    bool ConditionsHold(const AnimatorController::Transition& t, const ParameterSource& params) const;
    bool ExitTimeReached(const AnimatorController::Transition& t, const ActiveState& a, bool looping) const;
    void EvaluateMotion(const AnimatorController::Motion& motion, const ActiveState& a, float weight, bool sample,
                        const ParameterSource& params, AnimEvalContext& ctx, Pose& out) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerRun> layers_;
};

} // namespace eng
