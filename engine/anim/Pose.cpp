/*
 * Mixes poses in two ways: PoseAccumulator sums weighted inputs and normalises once in Finish,
 * while BlendLayer changes a base pose in place. Curves sit in fixed arrays searched linearly, and
 * only the entries below the count are meaningful.
 */
#include "engine/anim/Pose.h"

#include "engine/anim/AvatarMask.h"
#include "engine/anim/FastRotation.h"

namespace eng {

void Pose::SetRest() {
    rotations.fill(Quaternion::identity);
    rootHeight = 0.0f;
    curveCount = 0;
}

const PoseCurve* Pose::FindCurve(std::int32_t hash) const {
    for (std::size_t i = 0; i < curveCount; ++i)
        if (curves[i].hash == hash) return &curves[i];
    return nullptr;
}

void Pose::SetCurve(std::int32_t hash, float value, const std::string* name) {
    for (std::size_t i = 0; i < curveCount; ++i)
        if (curves[i].hash == hash) {
            curves[i].value = value;
            return;
        }
    // A full pose drops a new curve silently, though curves it already has can still be updated.
    if (curveCount < MAX_POSE_CURVES) curves[curveCount++] = {hash, value, name};
}

PoseAccumulator::PoseAccumulator() {
    // All zero rather than identity, which would count as an extra input.
    sum_.fill(Quaternion{0.0f, 0.0f, 0.0f, 0.0f});
}

void PoseAccumulator::Add(const Pose& pose, float weight) {
    if (!(weight > 0.0f)) return;
    for (std::size_t i = 0; i < HUMAN_BONE_COUNT; ++i) {
        const Quaternion q = pose.rotations[i];
        Quaternion& s = sum_[i];
        // q and -q are the same turn: add on the hemisphere of the sum so far (of the rest pose at first).
        const float ref = total_ > 0.0f ? Quaternion::Dot(s, q) : q.w;
        const float w = ref < 0.0f ? -weight : weight;
        s.x += q.x * w;
        s.y += q.y * w;
        s.z += q.z * w;
        s.w += q.w * w;
    }
    root_ += pose.rootHeight * weight;
    total_ += weight;
    for (std::size_t c = 0; c < pose.curveCount; ++c) {
        const PoseCurve& in = pose.curves[c];
        std::size_t k = 0;
        while (k < curveCount_ && curves_[k].hash != in.hash)
            ++k;
        if (k == curveCount_) {
            // Goes on instead of stopping, because later curves of this pose may already have a
            // slot.
            if (curveCount_ == MAX_POSE_CURVES) continue;
            curves_[k] = {in.hash, 0.0f, in.name};
            curveWeights_[k] = 0.0f;
            ++curveCount_;
        }
        // Each curve keeps its own weight total: a value of 1 from an input of weight 0.25
        // finishes as 1, even if an input of weight 0.75 lacks that curve.
        curves_[k].value += in.value * weight;
        curveWeights_[k] += weight;
    }
}

void PoseAccumulator::Finish(Pose& out) const {
    const float rest = total_ < 1.0f ? 1.0f - total_ : 0.0f;
    for (std::size_t i = 0; i < HUMAN_BONE_COUNT; ++i) {
        Quaternion s = sum_[i];
        if (rest > 0.0f) {
            // Identity is (0, 0, 0, 1), so filling up touches w alone: a total of 0.6 adds 0.4,
            // with the sign of s.w to stay on the shorter arc.
            const float w = s.w < 0.0f ? -rest : rest;
            s.w += w;
        }
        out.rotations[i] = anim_detail::NormalizeFast(s);
    }
    // The rest pose adds no height, so a total below 1 needs no correction. Weights 1 and 1 with
    // heights 0.1 and 0.3 sum to 0.4 and give 0.2.
    out.rootHeight = total_ > 1.0f ? root_ / total_ : root_;
    out.curveCount = curveCount_;
    // The division is never by zero, since Add turns away weights that are not positive.
    for (std::size_t k = 0; k < curveCount_; ++k)
        out.curves[k] = {curves_[k].hash, curves_[k].value / curveWeights_[k], curves_[k].name};
}

void BlendLayer(Pose& base, const Pose& layer, float weight, const AvatarMask* mask, bool additive) {
    if (!(weight > 0.0f)) return;
    // NlerpFast does not clamp, so a weight above 1 would overshoot the layer.
    const float w = weight < 1.0f ? weight : 1.0f;
    for (std::size_t i = 0; i < HUMAN_BONE_COUNT; ++i) {
        if (mask && !mask->Has(static_cast<HumanBone>(i))) continue;
        if (additive)
            base.rotations[i] = base.rotations[i] * anim_detail::NlerpFast(Quaternion::identity, layer.rotations[i], w);
        else
            base.rotations[i] = anim_detail::NlerpFast(base.rotations[i], layer.rotations[i], w);
    }
    // With base 0.02, layer 0.1 and weight 0.5, additive gives 0.07 and override 0.06.
    if (!mask || mask->Has(HumanBone::Hips))
        base.rootHeight = additive ? base.rootHeight + layer.rootHeight * w
                                   : base.rootHeight + (layer.rootHeight - base.rootHeight) * w;
    for (std::size_t c = 0; c < layer.curveCount; ++c) {
        const PoseCurve& in = layer.curves[c];
        const PoseCurve* mine = base.FindCurve(in.hash);
        const float from = mine ? mine->value : 0.0f;
        base.SetCurve(in.hash, mine ? from + (in.value - from) * w : in.value, in.name);
    }
}

} // namespace eng
