/*
 * Stores animation nodes in reusable slots and, on evaluation, walks them from the output node
 * down, moving their clocks, blending poses and collecting clip events. A handle pairs a slot
 * index with a generation, and Live turns the pair into a node pointer or null, so a handle to a
 * destroyed node finds nothing. Links are recorded at both ends, as the port's source and the
 * source's output; Connect, Disconnect and DestroyNode keep the two in step. Evaluation relies on
 * that and follows port indices without checking them again.
 */
#include "engine/anim/AnimationGraph.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AvatarMask.h"
#include "engine/anim/ControllerPlayback.h"
#include "engine/anim/ParameterTable.h"
#include "engine/anim/Pose.h"
#include "engine/core/World.h"

namespace eng {

// --- AnimNode ---

bool AnimNode::IsValid() const {
    return graph_ && graph_->Live(index_, generation_) != nullptr;
}

AnimNodeKind AnimNode::Kind() const {
    const auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    // An invalid handle also reads as Mixer, so test IsValid first where the difference matters.
    return n ? n->kind : AnimNodeKind::Mixer;
}

AnimationGraph* AnimNode::Graph() const {
    // The raw pointer gives the caller no share in the graph; it is this handle's shared pointer
    // that keeps the graph alive.
    return IsValid() ? graph_.get() : nullptr;
}

double AnimNode::Time() const {
    const auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    return n ? n->time : 0.0;
}

void AnimNode::SetTime(double seconds) const {
    if (auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr) graph_->SetNodeTime(*n, seconds);
}

double AnimNode::Speed() const {
    const auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    return n ? n->speed : 0.0;
}

void AnimNode::SetSpeed(double speed) const {
    // Speed scales the whole subtree, since EvaluateNode passes its scaled step down: 0 freezes
    // the nodes below as well. At a negative speed a clip runs backwards and passes no events.
    if (auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr) n->speed = speed;
}

double AnimNode::Duration() const {
    const auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    return n ? n->duration : 0.0;
}

void AnimNode::SetDuration(double seconds) const {
    if (auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr) n->duration = seconds;
}

bool AnimNode::IsDone() const {
    const auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    // Reaching the duration does not stop the clock; time keeps growing past it while the node is
    // evaluated. With the infinite default, no finite time counts as done.
    return n && n->time >= n->duration;
}

int AnimNode::InputCount() const {
    const auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    return n ? static_cast<int>(n->inputs.size()) : 0;
}

void AnimNode::SetInputCount(int count) const {
    auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    if (!n || count < 0 || n->kind == AnimNodeKind::Clip || n->kind == AnimNodeKind::Controller) return;
    // Going from 3 ports to 1 disconnects ports 1 and 2 before the resize. Otherwise their sources
    // would keep an output that no port matches, and Connect would refuse to plug them in again.
    for (int port = count; port < static_cast<int>(n->inputs.size()); ++port)
        graph_->Disconnect(index_, port);
    n->inputs.resize(static_cast<std::size_t>(count));
}

AnimNode AnimNode::Input(int port) const {
    const auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    if (!n || port < 0 || port >= static_cast<int>(n->inputs.size())) return {};
    const std::int32_t source = n->inputs[static_cast<std::size_t>(port)].source;
    return source < 0 ? AnimNode{} : graph_->Handle(source);
}

AnimNode AnimNode::Output() const {
    const auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    return n && n->output >= 0 ? graph_->Handle(n->output) : AnimNode{};
}

int AnimNode::OutputPort() const {
    const auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    if (!n || n->output < 0) return -1;
    // The first match is the only one, because Connect refuses a source that already has an
    // output.
    const auto& inputs = graph_->nodes_[static_cast<std::size_t>(n->output)].inputs;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i].source == index_) return static_cast<int>(i);
    return -1;
}

float AnimNode::InputWeight(int port) const {
    const auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    if (!n || port < 0 || port >= static_cast<int>(n->inputs.size())) return 0.0f;
    return n->inputs[static_cast<std::size_t>(port)].weight;
}

void AnimNode::SetInputWeight(int port, float weight) const {
    auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    if (!n || port < 0 || port >= static_cast<int>(n->inputs.size())) return;
    n->inputs[static_cast<std::size_t>(port)].weight = weight;
}

bool AnimNode::ConnectInput(int port, AnimNode source, float weight) const {
    // Connect indexes the node array without checking, so both handles must be proven live here.
    // Indices mean something only within one graph, hence the comparison of graphs.
    if (!graph_ || source.graph_ != graph_ || !IsValid() || !source.IsValid()) return false;
    return graph_->Connect(index_, port, source.index_, weight);
}

void AnimNode::DisconnectInput(int port) const {
    if (IsValid()) graph_->Disconnect(index_, port);
}

void AnimNode::SetInputMask(int port, std::shared_ptr<const AvatarMask> mask) const {
    auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    if (!n || port < 0 || port >= static_cast<int>(n->inputs.size())) return;
    // The mask belongs to the port, not to the node on it: Disconnect leaves it in place, and so
    // it applies to whatever is plugged in next.
    n->inputs[static_cast<std::size_t>(port)].mask = std::move(mask);
}

void AnimNode::SetInputAdditive(int port, bool additive) const {
    auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    if (!n || port < 0 || port >= static_cast<int>(n->inputs.size())) return;
    n->inputs[static_cast<std::size_t>(port)].additive = additive;
}

std::shared_ptr<const AnimationClip> AnimNode::Clip() const {
    const auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    return n ? n->clip : nullptr;
}

std::shared_ptr<const AnimatorController> AnimNode::Controller() const {
    const auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    return n && n->playback ? n->playback->Controller() : nullptr;
}

ControllerPlayback* AnimNode::Playback() const {
    auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    // The node owns the playback, so the pointer dies with the node. Adding other nodes does not
    // move it, as it is a separate heap object.
    return n ? n->playback.get() : nullptr;
}

namespace {

/// The node's own value of a declared parameter of `kind`, made when it has none yet; null when the controller
/// does not declare it as that kind.
ParameterTable::Value* OwnValue(ParameterTable& own, const AnimatorController& c, std::int32_t hash,
                                AnimatorParameterKind kind) {
    const AnimatorParameter* p = c.FindParameter(hash);
    // The kind must match exactly, so SetBool cannot touch a trigger, although both are stored in
    // the same `b` member.
    if (!p || p->kind != kind) return nullptr;
    if (ParameterTable::Value* v = own.Find(hash)) return v;
    // An entry appears only on the first set; until then the node has no value of its own to
    // override the animator's.
    return &own.AddHashed(hash, kind);
}

} // namespace

void AnimNode::SetFloat(std::int32_t hash, float value) const {
    auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    if (!n || !n->playback) return;
    // AddController makes `own` together with `playback`, so testing the playback covers both.
    if (auto* v = OwnValue(*n->own, *n->playback->Controller(), hash, AnimatorParameterKind::Float)) v->f = value;
}

void AnimNode::SetInteger(std::int32_t hash, std::int32_t value) const {
    auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    if (!n || !n->playback) return;
    if (auto* v = OwnValue(*n->own, *n->playback->Controller(), hash, AnimatorParameterKind::Int)) v->i = value;
}

void AnimNode::SetBool(std::int32_t hash, bool value) const {
    auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    if (!n || !n->playback) return;
    if (auto* v = OwnValue(*n->own, *n->playback->Controller(), hash, AnimatorParameterKind::Bool)) v->b = value;
}

void AnimNode::SetTrigger(std::int32_t hash) const {
    auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    if (!n || !n->playback) return;
    if (auto* v = OwnValue(*n->own, *n->playback->Controller(), hash, AnimatorParameterKind::Trigger)) v->b = true;
}

void AnimNode::Destroy() const {
    if (IsValid()) graph_->DestroyNode(index_);
}

void AnimNode::DestroyNextFrame() const {
    auto* n = graph_ ? graph_->Live(index_, generation_) : nullptr;
    // A repeated request is ignored, so it cannot push the destruction back to a later frame.
    if (!n || n->destroyPending) return;
    n->destroyPending = true;
    n->destroyFrame = graph_->world_->GetTime().frameCount;
    // The graph registers once for all its waiting nodes; FlushDeferredDestroys clears the flag
    // when none is left.
    if (!graph_->pendingDestroys_) {
        graph_->pendingDestroys_ = true;
        AnimationSystem::Of(*graph_->world_).AddPendingDestroys(graph_);
    }
}

// --- AnimationGraph ---

std::shared_ptr<AnimationGraph> AnimationGraph::Create(World& world, std::string name) {
    // Handles are made with shared_from_this, so a graph has to be owned by a shared pointer
    // before nodes are added to it.
    return std::make_shared<AnimationGraph>(world, std::move(name));
}

AnimationGraph::AnimationGraph(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

// Defined here, where ControllerPlayback and ParameterTable are complete types; the header only
// declares them, and the nodes' unique pointers need the full types to delete them.
AnimationGraph::~AnimationGraph() = default;

void AnimationGraph::Destroy() {
    if (!valid_) return;
    // Skipping dead slots matters: DestroyNode puts the index on the free list, and a slot listed
    // twice would later be handed to two nodes.
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].alive) DestroyNode(static_cast<std::int32_t>(i));
    valid_ = false;
    playing_ = false;
    animator_.Reset();
}

AnimNode AnimationGraph::Add(AnimNodeKind kind, int inputCount) {
    if (!valid_) return {};
    std::int32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::int32_t>(nodes_.size());
        nodes_.emplace_back();
    }
    Node& n = nodes_[static_cast<std::size_t>(index)];
    // The generation has to survive the reset. A slot freed at generation 1 stands at 2, and its
    // next node keeps 2, so old handles holding 1 still fail in Live. Everything else, including a
    // pending destruction, starts afresh.
    const std::uint32_t generation = n.generation;
    n = Node{};
    n.generation = generation;
    n.alive = true;
    n.kind = kind;
    n.inputs.resize(static_cast<std::size_t>(inputCount > 0 ? inputCount : 0));
    return Handle(index);
}

AnimNode AnimationGraph::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return {};
    AnimNode h = Add(AnimNodeKind::Clip, 0);
    // A null clip was refused above, which lets EvaluateNode dereference the clip of a Clip node
    // unchecked. On a destroyed graph Add gives an empty handle, Live returns null, and that
    // handle is passed on.
    if (Node* n = Live(h)) n->clip = std::move(clip);
    return h;
}

AnimNode AnimationGraph::AddController(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) return {};
    AnimNode h = Add(AnimNodeKind::Controller, 0);
    if (Node* n = Live(h)) {
        n->playback = std::make_unique<ControllerPlayback>(std::move(controller));
        n->own = std::make_unique<ParameterTable>();
    }
    return h;
}

AnimNode AnimationGraph::AddMixer(int inputCount) {
    return Add(AnimNodeKind::Mixer, inputCount);
}

AnimNode AnimationGraph::AddLayerMixer(int inputCount) {
    return Add(AnimNodeKind::LayerMixer, inputCount);
}

std::size_t AnimationGraph::NodeCount() const {
    // Holds because each freed slot is on the free list exactly once until Add takes it again.
    return nodes_.size() - free_.size();
}

AnimationGraph::Node* AnimationGraph::Live(std::int32_t index, std::uint32_t generation) {
    if (!valid_ || index < 0 || static_cast<std::size_t>(index) >= nodes_.size()) return nullptr;
    Node& n = nodes_[static_cast<std::size_t>(index)];
    // The pointer is for immediate use: adding a node can reallocate the array and leave it
    // dangling.
    return n.alive && n.generation == generation ? &n : nullptr;
}

const AnimationGraph::Node* AnimationGraph::Live(std::int32_t index, std::uint32_t generation) const {
    return const_cast<AnimationGraph*>(this)->Live(index, generation);
}

AnimNode AnimationGraph::Handle(std::int32_t index) {
    return AnimNode(shared_from_this(), index, nodes_[static_cast<std::size_t>(index)].generation);
}

// Expects indices of live nodes. One output per node and no cycles keep the graph a set of trees,
// so following `output` upwards ends. If A feeds B, plugging B into A walks up from A, meets B and
// is refused.
bool AnimationGraph::Connect(std::int32_t destination, int port, std::int32_t source, float weight) {
    Node& d = nodes_[static_cast<std::size_t>(destination)];
    Node& s = nodes_[static_cast<std::size_t>(source)];
    if (port < 0 || port >= static_cast<int>(d.inputs.size())) return false;
    Input& in = d.inputs[static_cast<std::size_t>(port)];
    if (in.source >= 0 || s.output >= 0 || source == destination) return false;
    // A link from the source up to the destination would close a loop: walk up from the destination.
    for (std::int32_t up = d.output; up >= 0; up = nodes_[static_cast<std::size_t>(up)].output)
        if (up == source) return false;
    in.source = source;
    in.weight = weight;
    s.output = destination;
    return true;
}

void AnimationGraph::Disconnect(std::int32_t destination, int port) {
    Node& d = nodes_[static_cast<std::size_t>(destination)];
    if (port < 0 || port >= static_cast<int>(d.inputs.size())) return;
    Input& in = d.inputs[static_cast<std::size_t>(port)];
    if (in.source < 0) return;
    nodes_[static_cast<std::size_t>(in.source)].output = -1;
    // Weight, mask and blending mode stay on the port; a later Connect overwrites only the weight.
    in.source = -1;
}

void AnimationGraph::DestroyNode(std::int32_t index) {
    Node& n = nodes_[static_cast<std::size_t>(index)];
    // Must come before the inputs are cleared, or the nodes on them would go on naming this slot
    // as their output, even after another node has taken it.
    for (int port = 0; port < static_cast<int>(n.inputs.size()); ++port)
        Disconnect(index, port);
    if (n.output >= 0) {
        auto& inputs = nodes_[static_cast<std::size_t>(n.output)].inputs;
        for (Input& in : inputs)
            if (in.source == index) in.source = -1;
        n.output = -1;
    }
    if (outputSource_ == index) outputSource_ = -1;
    n.alive = false;
    // Makes every existing handle to this node invalid, including after the slot is reused.
    ++n.generation;
    n.inputs.clear();
    n.clip.reset();
    n.playback.reset();
    n.own.reset();
    free_.push_back(index);
}

void AnimationGraph::SetOutput(Animator& animator, AnimNode source) {
    if (!valid_) return;
    // An invalid source, or one of another graph, does not stop the binding; the output is then
    // empty and Evaluate returns false until a source is set.
    SetOutputSource(std::move(source));
    if (Animator* old = animator_.Get(); old && old != &animator) old->UnbindGraph(*this);
    // Set before BindGraph, so the graph already names its new animator while that call runs.
    animator_ = Ref<Animator>(&animator);
    animator.BindGraph(shared_from_this());
}

void AnimationGraph::SetOutputSource(AnimNode source) {
    if (!valid_) return;
    if (const Node* n = Live(source)) {
        // The source may itself feed another node; only the part of the tree from it downwards is
        // then evaluated.
        outputSource_ = source.index_;
        outputGeneration_ = n->generation;
    } else {
        outputSource_ = -1;
    }
}

AnimNode AnimationGraph::OutputSource() const {
    if (!Live(outputSource_, outputGeneration_)) return {};
    return const_cast<AnimationGraph*>(this)->Handle(outputSource_);
}

void AnimationGraph::SetNodeTime(Node& node, double seconds) {
    node.time = seconds;
    // With both times equal the next step starts here and skips the events between. `fresh` makes
    // that step include its start: after a jump to 0.5, a step of 0.1 passes events in [0.5, 0.6],
    // not just (0.5, 0.6].
    node.previousTime = seconds;
    node.fresh = true;
    if (node.playback) {
        const ParameterSource params(node.own.get(), animator_.Get(), *node.playback->Controller());
        node.playback->SetTime(seconds, params);
    }
}

bool AnimationGraph::FlushDeferredDestroys(std::uint64_t frame) {
    bool waiting = false;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node& n = nodes_[i];
        if (!n.alive || !n.destroyPending) continue;
        // Strictly earlier: a request made in frame 10 survives a flush for frame 10 and is
        // carried out by one for frame 11.
        if (n.destroyFrame < frame)
            DestroyNode(static_cast<std::int32_t>(i));
        else
            waiting = true;
    }
    pendingDestroys_ = waiting;
    return waiting;
}

bool AnimationGraph::Evaluate(double dt, Pose& out, AnimEvalContext& ctx) {
    if (!IsPlaying() || !Live(outputSource_, outputGeneration_)) return false;
    // The top node counts fully. Nodes not reachable from it are not visited, so their clocks
    // stand still.
    EvaluateNode(outputSource_, dt, 1.0f, true, out, ctx);
    return true;
}

void AnimationGraph::EvaluateNode(std::int32_t index, double dt, float weight, bool sample, Pose& out,
                                  AnimEvalContext& ctx) {
    Node& n = nodes_[static_cast<std::size_t>(index)];
    // The scaled step is what the inputs receive, so speeds multiply down the tree: with dt 0.02,
    // a mixer at 0.5 hands on 0.01, and a clip at speed 2 below it moves 0.02.
    const double local = dt * n.speed;
    n.previousTime = n.time;
    n.time += local;
    switch (n.kind) {
    case AnimNodeKind::Clip: {
        const AnimationClip& clip = *n.clip;
        if (sample) clip.Sample(clip.LocalTime(n.time), out);
        if (ctx.events && weight > 0.0f) {
            // Past its duration a node plays nothing more of its clip.
            const double to = n.time < n.duration ? n.time : n.duration;
            // With duration 1.0, a step from 0.9 to 1.1 passes events in (0.9, 1.0]. The next step
            // starts at 1.1, beyond the capped end, and passes none. The pose above still follows
            // the uncapped time.
            clip.ForEachEventBetween(n.previousTime, to, n.fresh, [&](const AnimationClip::Event& e) {
                ctx.events->push_back({n.clip, &e, weight});
            });
        }
        // Cleared even when the clip had no weight, so an event at the very start is not delivered
        // late once the weight rises.
        n.fresh = false;
        return;
    }
    case AnimNodeKind::Controller: {
        const ParameterSource params(n.own.get(), ctx.animator, *n.playback->Controller());
        // The state machine advances first, so the pose taken next belongs to the new time.
        n.playback->Advance(local, params);
        n.playback->Evaluate(out, weight, sample, params, ctx);
        return;
    }
    case AnimNodeKind::Mixer: {
        // The common link of a chain, one input at full weight, passes its pose straight through.
        std::int32_t only = -1;
        int counted = 0;
        for (const Input& in : n.inputs)
            if (in.source >= 0 && in.weight > 0.0f) {
                // Only a weight of exactly 1 qualifies. A lone input at 0.5 leaves -1 here and
                // goes through the accumulator, which fills the missing half with the rest pose.
                only = in.weight == 1.0f ? in.source : -1;
                ++counted;
            }
        if (counted == 1 && only >= 0) {
            for (const Input& in : n.inputs)
                if (in.source >= 0) {
                    // Inputs without weight are still evaluated, unsampled and at weight 0, so
                    // their clocks keep running and they are in step when faded in.
                    if (in.source == only)
                        EvaluateNode(in.source, local, weight, sample, out, ctx);
                    else
                        EvaluateNode(in.source, local, 0.0f, false, out, ctx);
                }
            return;
        }
        PoseAccumulator acc;
        for (const Input& in : n.inputs) {
            if (in.source < 0) continue;
            const bool counts = in.weight > 0.0f;
            Pose pose;
            // Weights multiply on the way down: an input at 0.5 inside a mixer that is itself fed
            // in at 0.25 gives its clip's events a weight of 0.125. The pose is blended with the
            // local weight alone, as the levels above apply theirs.
            EvaluateNode(in.source, local, counts ? weight * in.weight : 0.0f, sample && counts, pose, ctx);
            if (sample && counts) acc.Add(pose, in.weight);
        }
        if (sample) acc.Finish(out);
        return;
    }
    case AnimNodeKind::LayerMixer: {
        // Gives the layers a defined pose to act on when port 0 is empty, masked, additive or
        // below full weight.
        if (sample) out.SetRest();
        for (std::size_t port = 0; port < n.inputs.size(); ++port) {
            const Input& in = n.inputs[port];
            if (in.source < 0) continue;
            const bool counts = in.weight > 0.0f;
            // Capped at 1, unlike a mixer's weights, so a layer set to 2 acts as a full one.
            const float w = in.weight < 1.0f ? in.weight : 1.0f;
            // A full, unmasked, replacing bottom layer covers the rest pose entirely, so it can
            // write straight into `out` without a temporary pose and a blend.
            if (port == 0 && w == 1.0f && !in.mask && !in.additive) {
                EvaluateNode(in.source, local, weight, sample, out, ctx);
                continue;
            }
            Pose pose;
            // A layer's event weight ignores the layers above it: a clip at the bottom keeps its
            // full weight even where a higher layer replaces its pose.
            EvaluateNode(in.source, local, counts ? weight * w : 0.0f, sample && counts, pose, ctx);
            if (sample && counts) BlendLayer(out, pose, w, in.mask.get(), in.additive);
        }
        return;
    }
    }
}

} // namespace eng
