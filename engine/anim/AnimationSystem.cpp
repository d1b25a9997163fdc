/*
 * Gives a World one animation step, run from a frame hook that is added the first time something
 * asks for the system. Graphs queued for deferred destruction are flushed before the animators
 * evaluate, and both lists are walked through a second vector, so entries added or removed
 * meanwhile do not disturb the loop.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AnimationGraph.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

#include <algorithm>

namespace eng {

AnimationSystem& AnimationSystem::Of(World& world) {
    if (AnimationSystem* system = Find(world)) return *system;
    // The hook owns the system, so it lives exactly as long as the World's hooks.
    auto owned = std::make_shared<AnimationSystem>(world);
    world.SetService<AnimationSystem>(owned.get());
    world.AddFrameHook(FramePhase::Animation, [owned] { owned->Frame(); });
    return *owned;
}

AnimationSystem* AnimationSystem::Find(const World& world) {
    return world.GetService<AnimationSystem>();
}

void AnimationSystem::AddAnimator(Animator& animator) {
    // Removing first keeps the list free of duplicates; adding an animator again moves it to the
    // end.
    RemoveAnimator(animator);
    animators_.push_back(&animator);
}

void AnimationSystem::RemoveAnimator(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it != animators_.end()) animators_.erase(it);
}

void AnimationSystem::AddPendingDestroys(std::shared_ptr<AnimationGraph> graph) {
    pending_.push_back(std::move(graph));
}

void AnimationSystem::Frame() {
    if (!pending_.empty()) {
        const std::uint64_t frame = world_.GetTime().frameCount;
        flushing_.swap(pending_);
        // A graph that still has nodes waiting goes back into pending_, which the swap left empty.
        for (auto& graph : flushing_)
            if (graph->IsValid() && graph->FlushDeferredDestroys(frame)) pending_.push_back(graph);
        flushing_.clear();
    }
    if (animators_.empty()) return;
    running_.assign(animators_.begin(), animators_.end());
    for (const Ref<Animator>& a : running_)
        if (Animator* animator = a.Get(); animator && animator->IsActiveAndEnabled()) animator->Evaluate();
    running_.clear();
}

} // namespace eng
