/*
 * Runs an animator controller layer by layer and turns its playing states into one pose. Advance
 * moves the states' times, updates the fade and takes at most one transition per layer; Evaluate
 * then samples the playing states and blends the layers upward from layer 0. They share the layer
 * runs: Advance stores the time span that Evaluate searches for events, so a second Evaluate
 * without an Advance between covers the same span again. Play, CrossFade and taken transitions all
 * enter a state through StartTransition.
 */
#include "engine/anim/ControllerPlayback.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Pose.h"

#include <cassert>
#include <cmath>

namespace eng {

namespace {

/// A 1-D blend tree's two children that count at `value` and the share of the second (the first alone when they
/// are the same child).
struct Pick {
    std::size_t a = 0, b = 0;
    float f = 0.0f;
};

// Needs at least one threshold, in ascending order. Values outside the range use the end child
// alone, and the negated comparison sends NaN to the first child. With thresholds 0, 1, 3 and
// value 1.5 the result is children 1 and 2 with share (1.5 - 1) / (3 - 1) = 0.25.
Pick PickChildren(const AnimatorController::BlendTree& tree, float value) {
    const std::size_t n = tree.thresholds.size();
    if (n == 1 || !(value > tree.thresholds.front())) return {0, 0, 0.0f};
    if (!(value < tree.thresholds.back())) return {n - 1, n - 1, 0.0f};
    std::size_t b = 1;
    // Stops at the first threshold above the value. Equal thresholds are stepped over, so lo is
    // never above the value and hi is above it, which keeps the division below from being by zero.
    while (b < n - 1 && !(value < tree.thresholds[b]))
        ++b;
    const float lo = tree.thresholds[b - 1], hi = tree.thresholds[b];
    return {b - 1, b, (value - lo) / (hi - lo)};
}

// Floor rounds down for negative times too, so -0.25 gives 0.75 and the result stays in step with
// a loop played backwards.
double Fraction(double t) {
    return t - std::floor(t);
}

} // namespace

// A value of the right hash but another kind does not end the search; the next place is tried.
// Null means neither table has it, and the callers then turn to the controller's declared default.
ParameterTable::Value* ParameterSource::Find(std::int32_t hash, AnimatorParameterKind kind) const {
    if (own_)
        if (ParameterTable::Value* v = own_->Find(hash); v && v->kind == kind) return v;
    if (animator_)
        if (ParameterTable::Value* v = animator_->ParameterValue(hash); v && v->kind == kind) return v;
    return nullptr;
}

float ParameterSource::Float(std::int32_t hash) const {
    if (const ParameterTable::Value* v = Find(hash, AnimatorParameterKind::Float)) return v->f;
    const AnimatorParameter* p = controller_.FindParameter(hash);
    return p && p->kind == AnimatorParameterKind::Float ? p->defaultFloat : 0.0f;
}

std::int32_t ParameterSource::Int(std::int32_t hash) const {
    if (const ParameterTable::Value* v = Find(hash, AnimatorParameterKind::Int)) return v->i;
    const AnimatorParameter* p = controller_.FindParameter(hash);
    return p && p->kind == AnimatorParameterKind::Int ? p->defaultInt : 0;
}

// A parameter that is neither set nor declared with this kind reads as false, so an IfNot
// condition on it holds.
bool ParameterSource::Flag(std::int32_t hash, AnimatorParameterKind kind) const {
    if (const ParameterTable::Value* v = Find(hash, kind)) return v->b;
    const AnimatorParameter* p = controller_.FindParameter(hash);
    return p && p->kind == kind && p->defaultBool;
}

void ParameterSource::ConsumeTrigger(std::int32_t hash) const {
    if (own_)
        if (ParameterTable::Value* v = own_->Find(hash); v && v->kind == AnimatorParameterKind::Trigger) {
            v->b = false;
            // Stops at the table the trigger was read from; a trigger of the same hash on the
            // animator stays set.
            return;
        }
    if (animator_)
        if (ParameterTable::Value* v = animator_->ParameterValue(hash); v && v->kind == AnimatorParameterKind::Trigger)
            animator_->ConsumeTrigger(*v);
}

// A negative override means that none is set, which leaves 0 usable as an override that silences
// the layer.
float ParameterSource::LayerWeight(int layer, float own) const {
    const float set = animator_ ? animator_->LayerWeightOverride(layer) : -1.0f;
    return set >= 0.0f ? set : own;
}

// The controller must not be null. Each layer starts in its default state at full weight and
// without a fade. The layer runs are parallel to the controller's layers, and the other methods
// index both with the same number.
ControllerPlayback::ControllerPlayback(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    assert(controller_);
    const auto& layers = controller_->Layers();
    layers_.resize(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        LayerRun& run = layers_[i];
        run.count = 1;
        run.active[0] = ActiveState{layers[i].defaultState, 0.0, 0.0, 1.0f, 1.0f, true};
        run.weight = layers[i].weight;
    }
}

// A motion with neither clip nor tree counts as one second long, so normalized time in an empty
// state still runs and exit times can be reached. Trees may nest, and each level blends the
// lengths of its picked children: lengths 1 and 2 at share 0.25 give 1.25 seconds.
float ControllerPlayback::MotionLength(const AnimatorController::Motion& motion, const ParameterSource& params) const {
    if (motion.clip) return motion.clip->Length();
    if (!motion.tree) return 1.0f;
    const AnimatorController::BlendTree& tree = *motion.tree;
    const Pick p = PickChildren(tree, params.Float(tree.parameter));
    const float a = MotionLength(tree.children[p.a], params);
    if (p.a == p.b) return a;
    return a + (MotionLength(tree.children[p.b], params) - a) * p.f;
}

// A transition without conditions passes, leaving its exit time as the only gate.
bool ControllerPlayback::ConditionsHold(const AnimatorController::Transition& t, const ParameterSource& params) const {
    for (const AnimatorController::Condition& c : t.conditions) {
        bool holds = false;
        switch (c.mode) {
        case AnimConditionMode::If:
            holds = params.Flag(c.parameter, c.kind);
            break;
        case AnimConditionMode::IfNot:
            holds = !params.Flag(c.parameter, c.kind);
            break;
        case AnimConditionMode::Greater:
            holds = c.kind == AnimatorParameterKind::Int ? static_cast<float>(params.Int(c.parameter)) > c.threshold
                                                         : params.Float(c.parameter) > c.threshold;
            break;
        case AnimConditionMode::Less:
            holds = c.kind == AnimatorParameterKind::Int ? static_cast<float>(params.Int(c.parameter)) < c.threshold
                                                         : params.Float(c.parameter) < c.threshold;
            break;
        case AnimConditionMode::Equals:
            // The threshold's fraction is cut off before comparing, so 2.9 matches the integer 2.
            holds = params.Int(c.parameter) == static_cast<std::int32_t>(c.threshold);
            break;
        case AnimConditionMode::NotEqual:
            holds = params.Int(c.parameter) != static_cast<std::int32_t>(c.threshold);
            break;
        }
        if (!holds) return false;
    }
    return true;
}

bool ControllerPlayback::ExitTimeReached(const AnimatorController::Transition& t, const ActiveState& a,
                                         bool looping) const {
    if (!t.hasExitTime) return true;
    // A looping motion passes an exit time below one length once per cycle; anything else once.
    if (!looping || t.exitTime >= 1.0f) return a.normalizedTime >= t.exitTime;
    const double from = a.previousNormalizedTime, to = a.normalizedTime;
    // Time that stands still or runs backwards passes no exit time of a loop.
    if (!(to > from)) return false;
    // A step of a whole length or more passes every point of the cycle.
    if (to - from >= 1.0) return true;
    const double f0 = Fraction(from), f1 = Fraction(to);
    const double e = t.exitTime;
    // The span excludes its start and includes its end, so an exit time hit exactly is not counted
    // again in the next step. When the fraction fell, the step wrapped: going from 0.7 to 1.2
    // gives f0 = 0.7 and f1 = 0.2, which passes 0.9 and 0.1 but not 0.5.
    return f1 >= f0 ? (f0 < e && e <= f1) : (e > f0 || e <= f1);
}

// Both times begin at the given one, so the new state has no span of events behind it. A duration
// of zero or less, or NaN, replaces everything that plays at once. Otherwise the state is appended
// as the newest at weight 0 and Advance fades it in.
void ControllerPlayback::StartTransition(LayerRun& run, std::int32_t state, float duration, double normalizedTime) {
    const ActiveState fresh{state, normalizedTime, normalizedTime, duration > 0.0f ? 0.0f : 1.0f, 0.0f, true};
    if (!(duration > 0.0f)) {
        run.active[0] = fresh;
        run.count = 1;
        run.fadeDuration = 0.0f;
        run.fadeElapsed = 0.0f;
        return;
    }
    // Drops the oldest state by shifting the others down, which keeps the order from oldest to
    // newest and frees the last slot.
    if (run.count == MAX_ACTIVE_STATES) {
        for (std::size_t i = 1; i < run.count; ++i)
            run.active[i - 1] = run.active[i];
        --run.count;
    }
    float total = 0.0f;
    for (std::size_t i = 0; i < run.count; ++i)
        total += run.active[i].weight;
    // Rescales the remaining weights to sum to 1, since dropping a state may have taken some away:
    // 0.2, 0.3 and 0.4 become about 0.22, 0.33 and 0.44. If the dropped state held all the weight,
    // as after several fades started without an Advance between, the rest share equally.
    for (std::size_t i = 0; i < run.count; ++i)
        run.active[i].startWeight = total > 0.0f ? run.active[i].weight / total : 1.0f / static_cast<float>(run.count);
    run.active[run.count++] = fresh;
    run.fadeDuration = duration;
    run.fadeElapsed = 0.0f;
}

// The order within a layer matters: times move first so exit times see this step, then the fade
// settles which states remain, then the newest one is checked for transitions. A state entered
// here first moves in the next call, and time past the exit point is not carried into it.
void ControllerPlayback::Advance(double dt, const ParameterSource& params) {
    const auto& layers = controller_->Layers();
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        LayerRun& run = layers_[li];
        const AnimatorController::Layer& layer = layers[li];
        for (std::size_t i = 0; i < run.count; ++i) {
            ActiveState& a = run.active[i];
            const AnimatorController::State& s = layer.states[static_cast<std::size_t>(a.state)];
            const float speed = s.speed * (s.hasSpeedParameter ? params.Float(s.speedParameter) : 1.0f);
            const float length = MotionLength(s.motion, params);
            // Stored even when the length is zero, so the event span of the last step is not
            // searched again.
            a.previousNormalizedTime = a.normalizedTime;
            if (length > 0.0f) a.normalizedTime += dt * static_cast<double>(speed) / static_cast<double>(length);
        }
        if (run.count > 1) {
            run.fadeElapsed += static_cast<float>(dt);
            // The comparison comes before the division, so the progress never exceeds 1.
            const float p = run.fadeElapsed >= run.fadeDuration ? 1.0f : run.fadeElapsed / run.fadeDuration;
            if (p >= 1.0f) {
                // The newest state moves to slot 0 with its times intact, and everything older
                // ends here.
                run.active[0] = run.active[run.count - 1];
                run.active[0].weight = 1.0f;
                run.count = 1;
            } else {
                // Older states scale down from their starting weights, which sum to 1, so together
                // with the newest the total stays 1. At a quarter of the fade, starting weights
                // 0.6 and 0.4 become 0.45 and 0.3 beside 0.25.
                for (std::size_t i = 0; i + 1 < run.count; ++i)
                    run.active[i].weight = run.active[i].startWeight * (1.0f - p);
                run.active[run.count - 1].weight = p;
            }
        }

        // Taken after the fade has settled because that may move the newest state to slot 0. It
        // refers into the array that StartTransition rewrites, so it must not be read after that
        // call.
        const ActiveState& current = run.active[run.count - 1];
        const AnimatorController::State& state = layer.states[static_cast<std::size_t>(current.state)];
        const bool looping = state.motion.IsLooping();
        const AnimatorController::Transition* taken = nullptr;
        for (const AnimatorController::Transition& t : layer.anyStateTransitions) {
            // Without this check an any-state transition whose conditions keep holding would
            // restart its own destination on every step.
            if (t.destination == current.state && !t.canTransitionToSelf) continue;
            if (ExitTimeReached(t, current, looping) && ConditionsHold(t, params)) {
                taken = &t;
                break;
            }
        }
        if (!taken)
            for (const AnimatorController::Transition& t : state.transitions)
                if (ExitTimeReached(t, current, looping) && ConditionsHold(t, params)) {
                    taken = &t;
                    break;
                }
        if (!taken) continue;
        // Consumed only once a transition is chosen, so a transition that fails on another
        // condition leaves its triggers set. A trigger in the node's own table is already unset
        // when later layers are checked.
        for (const AnimatorController::Condition& c : taken->conditions)
            if (c.kind == AnimatorParameterKind::Trigger) params.ConsumeTrigger(c.parameter);
        StartTransition(run, taken->destination, taken->duration, taken->offset);
    }
}

// Walks the motion down to its clips, passing events on the way even when no pose is wanted; `out`
// is written only when `sample` is true. Both children of a tree get the same normalized time, so
// clips of different lengths stay in phase.
void ControllerPlayback::EvaluateMotion(const AnimatorController::Motion& motion, const ActiveState& a, float weight,
                                        bool sample, const ParameterSource& params, AnimEvalContext& ctx,
                                        Pose& out) const {
    if (motion.clip) {
        const AnimationClip& clip = *motion.clip;
        const double length = clip.Length();
        if (sample) clip.Sample(clip.LocalTime(a.normalizedTime * length), out);
        // The times are not wrapped to the clip here, so a span that crosses the loop point still
        // runs from earlier to later.
        if (ctx.events && weight > 0.0f)
            clip.ForEachEventBetween(a.previousNormalizedTime * length, a.normalizedTime * length, a.fresh,
                                     [&](const AnimationClip::Event& e) {
                                         ctx.events->push_back({motion.clip, &e, weight});
                                     });
        return;
    }
    if (!motion.tree) {
        if (sample) out.SetRest();
        return;
    }
    const AnimatorController::BlendTree& tree = *motion.tree;
    const Pick p = PickChildren(tree, params.Float(tree.parameter));
    // A child with no share is not evaluated at all, which saves its pose and keeps its events
    // out.
    if (p.a == p.b || !(p.f > 0.0f)) {
        EvaluateMotion(tree.children[p.a], a, weight, sample, params, ctx, out);
        return;
    }
    if (!(p.f < 1.0f)) {
        EvaluateMotion(tree.children[p.b], a, weight, sample, params, ctx, out);
        return;
    }
    Pose first, second;
    // The weight is split for the events as the poses are: 0.8 at share 0.25 passes 0.6 to the
    // first child and 0.2 to the second.
    EvaluateMotion(tree.children[p.a], a, weight * (1.0f - p.f), sample, params, ctx, first);
    EvaluateMotion(tree.children[p.b], a, weight * p.f, sample, params, ctx, second);
    if (!sample) return;
    PoseAccumulator acc;
    acc.Add(first, 1.0f - p.f);
    acc.Add(second, p.f);
    acc.Finish(out);
}

void ControllerPlayback::Evaluate(Pose& out, float weight, bool sample, const ParameterSource& params,
                                  AnimEvalContext& ctx) {
    const auto& layers = controller_->Layers();
    // A controller without layers therefore still gives a rest pose when sampling.
    if (sample) out.SetRest();
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        LayerRun& run = layers_[li];
        const AnimatorController::Layer& layer = layers[li];
        const float layerWeight = li == 0 ? 1.0f : params.LayerWeight(static_cast<int>(li), run.weight);
        // A layer at weight 0 is still walked below, with no pose made and no events passed, so
        // its states do not stay fresh until the layer is turned up.
        const bool sampleLayer = sample && layerWeight > 0.0f;
        Pose layerPose;
        // Layer 0 writes straight into the result; the others need a pose of their own to blend
        // over it.
        Pose& target = li == 0 ? out : layerPose;
        if (run.count == 1) {
            ActiveState& a = run.active[0];
            EvaluateMotion(layer.states[static_cast<std::size_t>(a.state)].motion, a, weight * layerWeight * a.weight,
                           sampleLayer, params, ctx, target);
            a.fresh = false;
        } else {
            PoseAccumulator acc;
            for (std::size_t i = 0; i < run.count; ++i) {
                ActiveState& a = run.active[i];
                const bool counts = a.weight > 0.0f;
                Pose statePose;
                EvaluateMotion(layer.states[static_cast<std::size_t>(a.state)].motion, a,
                               counts ? weight * layerWeight * a.weight : 0.0f, sampleLayer && counts, params, ctx,
                               statePose);
                a.fresh = false;
                if (sampleLayer && counts) acc.Add(statePose, a.weight);
            }
            if (sampleLayer) acc.Finish(target);
        }
        // The bits hold 32 layers, and shifting further would be undefined.
        if (layer.ikPass && layerWeight > 0.0f && li < 32) ctx.ikLayers |= 1u << li;
        if (li > 0 && sampleLayer) BlendLayer(out, layerPose, layerWeight, layer.mask.get(), layer.additive);
    }
}

// Only the newest state moves; fading states keep their times, and weights are untouched. Equal
// previous and current times leave no span for events. Three seconds into a motion of two seconds
// gives 1.5.
void ControllerPlayback::SetTime(double seconds, const ParameterSource& params) {
    const auto& layers = controller_->Layers();
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        LayerRun& run = layers_[li];
        ActiveState& a = run.active[run.count - 1];
        const float length = MotionLength(layers[li].states[static_cast<std::size_t>(a.state)].motion, params);
        a.normalizedTime = length > 0.0f ? seconds / static_cast<double>(length) : 0.0;
        a.previousNormalizedTime = a.normalizedTime;
    }
}

// A layer or state index out of range is ignored and playback goes on as it was.
void ControllerPlayback::Play(int layer, int state, double normalizedTime) {
    if (layer < 0 || layer >= LayerCount()) return;
    const auto& states = controller_->Layers()[static_cast<std::size_t>(layer)].states;
    if (state < 0 || static_cast<std::size_t>(state) >= states.size()) return;
    StartTransition(layers_[static_cast<std::size_t>(layer)], state, 0.0f, normalizedTime);
}

// Checks its indexes as Play does, and a duration of zero or less acts like Play.
void ControllerPlayback::CrossFade(int layer, int state, float duration, double normalizedTime) {
    if (layer < 0 || layer >= LayerCount()) return;
    const auto& states = controller_->Layers()[static_cast<std::size_t>(layer)].states;
    if (state < 0 || static_cast<std::size_t>(state) >= states.size()) return;
    StartTransition(layers_[static_cast<std::size_t>(layer)], state, duration, normalizedTime);
}

int ControllerPlayback::ActiveCount(int layer) const {
    return layer >= 0 && layer < LayerCount() ? static_cast<int>(layers_[static_cast<std::size_t>(layer)].count) : 0;
}

// The indexes are checked by assert alone, so callers must keep below ActiveCount. The reference
// is to a slot, and a later Advance, Play or CrossFade may put another state in it.
const ControllerPlayback::ActiveState& ControllerPlayback::Active(int layer, int index) const {
    assert(layer >= 0 && layer < LayerCount() && index >= 0 && index < ActiveCount(layer));
    return layers_[static_cast<std::size_t>(layer)].active[static_cast<std::size_t>(index)];
}

float ControllerPlayback::LayerWeight(int layer) const {
    if (layer == 0) return 1.0f;
    return layer > 0 && layer < LayerCount() ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void ControllerPlayback::SetLayerWeight(int layer, float weight) {
    if (layer <= 0 || layer >= LayerCount()) return;
    layers_[static_cast<std::size_t>(layer)].weight = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
}

} // namespace eng
