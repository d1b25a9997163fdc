#pragma once

#include "engine/anim/AnimEval.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AnimationClip;
class AnimationGraph;
class Animator;
class AnimatorController;
class AvatarMask;
class ControllerPlayback;
class ParameterTable;
class World;
struct Pose;

/// What a node of an animation graph does with its inputs.
enum class AnimNodeKind {
    Clip,       ///< plays a clip; no inputs
    Controller, ///< runs a controller's state machine; no inputs
    Mixer,      ///< the weighted sum of its inputs (a total below 1 filled up with the rest pose)
    LayerMixer, ///< input over input, each with its weight, mask and blending, input 0 at the bottom
};

/// Which clock moves a graph: game time (slowed by the time scale) or real time.
enum class AnimTimeMode { GameTime, UnscaledGameTime };

/// A handle to a node of an AnimationGraph. Copies name the same node; a handle tests invalid once its node or
/// its graph is destroyed, and every operation on an invalid handle does nothing (reads give 0, false or an
/// invalid handle). Time, speed and duration are in seconds (double, like the game clock); a node's time moves by
/// the frame time times its speed times the speeds of the nodes it feeds, only while it is connected to the
/// graph's output and the graph plays.
class AnimNode {
public:
    AnimNode() = default;

    bool IsValid() const;
    AnimNodeKind Kind() const;
    /// The graph it belongs to; null for an invalid handle.
    AnimationGraph* Graph() const;

    double Time() const;
    /// Moves the node to a time without passing the events between. A controller also puts the current state of
    /// each of its layers there.
    void SetTime(double seconds) const;
    double Speed() const;
    void SetSpeed(double speed) const;
    /// Infinite unless set.
    double Duration() const;
    void SetDuration(double seconds) const;
    /// Whether its time has reached its duration.
    bool IsDone() const;

    int InputCount() const;
    /// Changes the number of input ports; ports dropped are disconnected first.
    void SetInputCount(int count) const;
    /// The node on an input port; invalid when the port is empty.
    AnimNode Input(int port) const;
    /// The node this one feeds; invalid when it feeds none.
    AnimNode Output() const;
    /// The port of Output() that it feeds; -1 when none.
    int OutputPort() const;
    float InputWeight(int port) const;
    void SetInputWeight(int port, float weight) const;
    /// Plugs `source` into an input port. Refused (false) when either handle is invalid, they are of different
    /// graphs, the port is out of range or taken, `source` feeds another node already, or the link would make a
    /// cycle.
    bool ConnectInput(int port, AnimNode source, float weight = 0.0f) const;
    /// Empties a port (its weight stays); nothing when it is empty.
    void DisconnectInput(int port) const;
    /// Layer mixers: the bones an input acts on (null: all) and whether it turns what lies below (additive)
    /// rather than replacing it.
    void SetInputMask(int port, std::shared_ptr<const AvatarMask> mask) const;
    void SetInputAdditive(int port, bool additive) const;

    /// Clip nodes: the clip.
    std::shared_ptr<const AnimationClip> Clip() const;
    /// Controller nodes: the controller and its running state (state queries, Play, CrossFade); null otherwise.
    std::shared_ptr<const AnimatorController> Controller() const;
    ControllerPlayback* Playback() const;
    /// Controller nodes: parameter values of this node's own, taking precedence over the animator's of the same
    /// hash. A parameter the controller does not declare is ignored.
    void SetFloat(std::int32_t hash, float value) const;
    void SetInteger(std::int32_t hash, std::int32_t value) const;
    void SetBool(std::int32_t hash, bool value) const;
    void SetTrigger(std::int32_t hash) const;

    /// Destroys the node now: its inputs are disconnected (the nodes on them stay), it leaves the node it feeds
    /// and the graph's output.
    void Destroy() const;
    /// Destroys the node at the start of the next frame's animation step: it stays valid, connected and playing
    /// until then.
    void DestroyNextFrame() const;

    bool operator==(const AnimNode& other) const {
        return graph_ == other.graph_ && index_ == other.index_ && generation_ == other.generation_;
    }

private:
    friend class AnimationGraph;
    AnimNode(std::shared_ptr<AnimationGraph> graph, std::int32_t index, std::uint32_t generation)
        : graph_(std::move(graph)), index_(index), generation_(generation) {}

    std::shared_ptr<AnimationGraph> graph_;
    std::int32_t index_ = -1;
    std::uint32_t generation_ = 0;
};

/// A graph of animation nodes whose output drives an animator: clips, controllers, mixers and layer mixers
/// connected as a tree, the output node at its top. Made with Create and kept by its handles until Destroy;
/// evaluated by the animator it is bound to in the frame's animation step, on game time (or real time), only
/// while it plays. Binding a graph to an animator replaces the animator's own graph (the one it makes for its
/// controller); once the bound graph is destroyed the animator makes its own again.
class AnimationGraph : public std::enable_shared_from_this<AnimationGraph> {
public:
    /// A new graph of `world`, stopped, without nodes or output.
    static std::shared_ptr<AnimationGraph> Create(World& world, std::string name);
    AnimationGraph(World& world, std::string name);
    AnimationGraph(const AnimationGraph&) = delete;
    AnimationGraph& operator=(const AnimationGraph&) = delete;
    ~AnimationGraph();

    const std::string& Name() const { return name_; }
    /// False once destroyed.
    bool IsValid() const { return valid_; }
    /// Destroys every node and unbinds the output.
    void Destroy();

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return valid_ && playing_; }
    AnimTimeMode TimeMode() const { return timeMode_; }
    void SetTimeMode(AnimTimeMode mode) { timeMode_ = mode; }

    AnimNode AddClip(std::shared_ptr<const AnimationClip> clip);
    /// Invalid handle for a null controller.
    AnimNode AddController(std::shared_ptr<const AnimatorController> controller);
    AnimNode AddMixer(int inputCount);
    AnimNode AddLayerMixer(int inputCount);
    /// Live nodes.
    std::size_t NodeCount() const;

    /// Binds the output to `animator` with `source` at its top; the animator is driven by this graph from its
    /// next evaluation.
    void SetOutput(Animator& animator, AnimNode source);
    /// Changes the node at the output's top.
    void SetOutputSource(AnimNode source);
    AnimNode OutputSource() const;
    /// The bound animator, or null.
    Animator* OutputAnimator() const { return animator_.Get(); }

    /// Moves the graph on by `dt` seconds (the frame time of its clock) and leaves the output's pose in `out`;
    /// false (out untouched) when it does not play or has no output source. Used by the animator.
    bool Evaluate(double dt, Pose& out, AnimEvalContext& ctx);
    /// Destroys the nodes whose DestroyNextFrame came in a frame before `frame`; true while some wait still.
    bool FlushDeferredDestroys(std::uint64_t frame);

private:
    friend class AnimNode;
    friend class Animator;

    struct Input {
        std::int32_t source = -1;
        float weight = 0.0f;
        std::shared_ptr<const AvatarMask> mask;
        bool additive = false;
    };
    struct Node {
        AnimNodeKind kind = AnimNodeKind::Mixer;
        std::uint32_t generation = 1;
        bool alive = false;
        bool fresh = true;
        bool destroyPending = false;
        std::uint64_t destroyFrame = 0;
        double time = 0.0;
        double previousTime = 0.0;
        double speed = 1.0;
        double duration = std::numeric_limits<double>::infinity();
        std::vector<Input> inputs;
        std::int32_t output = -1;
        std::shared_ptr<const AnimationClip> clip;
        std::unique_ptr<ControllerPlayback> playback;
        std::unique_ptr<ParameterTable> own;
    };

    AnimNode Add(AnimNodeKind kind, int inputCount);
    Node* Live(std::int32_t index, std::uint32_t generation);
    const Node* Live(std::int32_t index, std::uint32_t generation) const;
    Node* Live(const AnimNode& handle) {
        return handle.graph_.get() == this ? Live(handle.index_, handle.generation_) : nullptr;
    }
    bool Connect(std::int32_t destination, int port, std::int32_t source, float weight);
    void Disconnect(std::int32_t destination, int port);
    void DestroyNode(std::int32_t index);
    AnimNode Handle(std::int32_t index);
    void EvaluateNode(std::int32_t index, double dt, float weight, bool sample, Pose& out, AnimEvalContext& ctx);
    /// SetTime of a controller node reads its parameters from the bound animator.
    void SetNodeTime(Node& node, double seconds);

    World* world_;
    std::string name_;
    bool valid_ = true;
    bool playing_ = false;
    AnimTimeMode timeMode_ = AnimTimeMode::GameTime;
    std::vector<Node> nodes_;
    std::vector<std::int32_t> free_;
    std::int32_t outputSource_ = -1;
    std::uint32_t outputGeneration_ = 0;
    Ref<Animator> animator_;
    bool pendingDestroys_ = false;
};

} // namespace eng
