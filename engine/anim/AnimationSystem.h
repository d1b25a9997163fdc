#pragma once

#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace eng {

class AnimationGraph;
class Animator;
class World;

/// The animation step of one World (FramePhase::Animation, after the timelines' hooks that were added before it):
/// first the graph nodes whose destruction was deferred from an earlier frame go, then every enabled animator, in
/// the order they were enabled, evaluates its graph, writes its bones, runs its IK passes and delivers the events
/// its clips passed. Made on the first use in a World and owned by the hook it adds there; found through the
/// World's services. Used by Animator and AnimationGraph only.
class AnimationSystem {
public:
    /// The World's system, made (with its hook) if it has none yet.
    static AnimationSystem& Of(World& world);
    static AnimationSystem* Find(const World& world);

    explicit AnimationSystem(World& world) : world_(world) {}

    void AddAnimator(Animator& animator);
    void RemoveAnimator(Animator& animator);
    /// A graph with nodes waiting for DestroyNextFrame; kept until they are gone.
    void AddPendingDestroys(std::shared_ptr<AnimationGraph> graph);

private:
    void Frame();

    World& world_;
    std::vector<Animator*> animators_;   // enabled, in enable order; removed by their disabled hook
    std::vector<Ref<Animator>> running_; // snapshot while they run: an event receiver may disable another
    std::vector<std::shared_ptr<AnimationGraph>> pending_;
    std::vector<std::shared_ptr<AnimationGraph>> flushing_;
};

} // namespace eng
