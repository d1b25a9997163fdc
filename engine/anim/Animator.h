#pragma once

#include "engine/anim/AnimEval.h"
#include "engine/anim/AnimHash.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/Humanoid.h"
#include "engine/anim/ParameterTable.h"
#include "engine/anim/Pose.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/RunEvents.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AnimationGraph;
class ControllerPlayback;
class Transform;

/// Which clock an animator's own graph runs on: game time (slowed by the time scale) or real time.
enum class AnimatorUpdateMode { Normal, UnscaledTime };
/// The limb ends that IK passes move: feet and hands.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

/// Animates a humanoid model: named parameters, a controller (state machines of clips and blend trees) or a graph
/// bound to it, and IK passes. It sits on the model's object beside the Humanoid whose bones it moves (`avatar`
/// names another one).
///
/// Parameters: bools, floats, ints and triggers, by name or by hash (StringToHash of the name). The animator's
/// `parameters` and its controller's are declared, with their starting values, on first use. A set by name of an
/// unknown name declares it with the setter's kind; a set by hash of an unknown hash does nothing; a get of an
/// unknown parameter gives false or 0; a set of a parameter of another kind is refused with a warning naming the
/// object. Each set that changes a value is raised through the World's RunEvents. A transition that tests a
/// trigger consumes it (raised as its reset). Curves of the clips that play drive the float parameters of their
/// names (declared if missing); those writes are animation output and are not raised.
///
/// Every frame, in the World's animation step and only while enabled, it advances its graph by the frame time of
/// its clock (times `speed`), writes the pose into the bones (rotations, and the hips' height), runs an IK pass
/// for each controller layer that asks for one (lowest first), then delivers the events its clips passed to
/// their receivers. A disabled animator leaves the bones where they are. Root motion is never applied: clips
/// move no bone but the hips, and those only up and down.
///
/// IK passes: `ikPass` is raised with the layer index; its listeners set the look-at and the limb goals (world
/// space), which start every pass unset (weights 0). After the listeners the head turns towards the look-at
/// position and each limb with a weight is solved as a two-bone chain (SolveTwoBone), then its end takes the
/// goal's rotation by the rotation weight. The goals only act during a pass.
class Animator final : public Behavior {
public:
    /// Declared parameters with their starting values. Read on first use of the values; later edits are not seen.
    std::vector<AnimatorParameter> parameters;
    /// The state machines it plays when no graph is bound to it.
    AssetRef<AnimatorController> controller;
    /// The humanoid whose bones it moves; null: the Humanoid on its own object.
    Ref<Humanoid> avatar;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    /// Kept for code that switches root motion off; the clips carry none, so it changes nothing.
    bool applyRootMotion = false;
    /// Multiplies the frame time.
    float speed = 1.0f;

    template <class V> void Fields(V& v) {
        v("parameters", parameters);
        v("controller", controller);
        v("avatar", avatar);
        v("updateMode", updateMode);
        v("applyRootMotion", applyRootMotion);
        v("speed", speed);
    }

    Animator();
    ~Animator() override;

    /// The hash parameters are found by: StringToHash(name).
    static std::int32_t StringToHash(std::string_view name) { return eng::StringToHash(name); }

    void SetBool(std::string_view name, bool value);
    void SetBool(std::int32_t hash, bool value);
    /// A bool's value, or whether a trigger is set; false for other kinds and unknown names.
    bool GetBool(std::string_view name) const;
    bool GetBool(std::int32_t hash) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(std::int32_t hash, float value);
    /// 0 for other kinds and unknown names.
    float GetFloat(std::string_view name) const;
    float GetFloat(std::int32_t hash) const;
    void SetInteger(std::string_view name, std::int32_t value);
    void SetInteger(std::int32_t hash, std::int32_t value);
    /// 0 for other kinds and unknown names.
    std::int32_t GetInteger(std::string_view name) const;
    std::int32_t GetInteger(std::int32_t hash) const;
    /// Sets a trigger; it stays set until ResetTrigger or a transition that tests it consumes it.
    void SetTrigger(std::string_view name);
    void SetTrigger(std::int32_t hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(std::int32_t hash);
    /// Whether a parameter of that name exists (declared or created by a set).
    bool HasParameter(std::string_view name) const;
    /// The kind of a parameter; false for an unknown name.
    bool ParameterKind(std::string_view name, AnimatorParameterKind& kind) const;

    /// The controller it plays (the `controller` field's asset); null for none.
    const std::shared_ptr<AnimatorController>& RuntimeController() const { return controller.asset; }
    /// Plays another controller (null: none) from the next evaluation, declaring its parameters; its own graph
    /// starts over.
    void SetController(std::shared_ptr<AnimatorController> next);
    /// The graph that drives it: the one bound to it, else its own for its controller (made now when needed);
    /// null when it has neither.
    std::shared_ptr<AnimationGraph> CurrentGraph();
    /// Whether a graph made elsewhere is bound to it.
    bool HasBoundGraph() const;
    /// The running state of its own controller (states, transitions, Play and CrossFade); null when a graph is
    /// bound to it or it has no controller.
    ControllerPlayback* Playback();
    /// The weight of a controller layer: as set here, else as its own controller holds it (layer 0 is always 1).
    float GetLayerWeight(int layer);
    /// Sets the weight (0 to 1) of a layer of every controller it plays, its own and those of a graph bound to it,
    /// over what they hold themselves; layer 0 always counts fully.
    void SetLayerWeight(int layer, float weight);
    /// For graph nodes: the weight set for a layer, or -1 when none was.
    float LayerWeightOverride(int layer) const;

    /// Whether it moves a humanoid with every bone.
    bool IsHuman() const;
    /// The bone's transform; null when not humanoid or the bone is missing.
    Transform* GetBoneTransform(HumanBone bone) const;
    Humanoid* Avatar() const;

    /// Raised in every IK pass with the controller layer's index; set the goals from its listeners.
    Event<int> ikPass;
    void SetLookAtPosition(Vector3 position);
    /// `weight` overall; how much the chest (`bodyWeight`) and the head (`headWeight`) turn; `eyesWeight` is kept
    /// for callers (the skeleton has no eyes); `clampWeight` limits the turn, from 0 (up to 180 degrees) to 1 (none),
    /// 0.5 allowing 90 degrees.
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    /// The goal's position: as set in this pass, else where the animation put the limb's end (its bone's world
    /// position).
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    /// The goal's rotation: as set in this pass, else the end bone's animated world rotation.
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;

    /// Delivers each event named `function` of the clips it plays to `receiver` (in the order receivers were added;
    /// an event without a receiver is dropped). The id removes it again.
    int AddEventReceiver(std::string_view function, std::function<void(const AnimationEvent&)> receiver);
    /// The same, skipped once `owner` is destroyed.
    int AddEventReceiver(std::string_view function, const Component& owner,
                         std::function<void(const AnimationEvent&)> receiver);
    void RemoveEventReceiver(int id);

    /// The frame time it advances by in this frame (its clock's, times `speed`).
    float FrameDeltaTime() const;

    /// For graph nodes: the parameter of that hash, or null.
    ParameterTable::Value* ParameterValue(std::int32_t hash);
    /// For graph nodes: a transition took the trigger.
    void ConsumeTrigger(ParameterTable::Value& trigger);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class AnimationGraph;
    friend class AnimationSystem;

    struct Goal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct Receiver {
        std::int32_t hash = 0;
        std::string function;
        Event<const AnimationEvent&> event;
    };

    /// Builds the values from `parameters` and the controller's the first time they are needed.
    void EnsureValues() const;
    void Declare(const std::vector<AnimatorParameter>& declared) const;
    ParameterTable::Value* Find(std::string_view name) const;
    ParameterTable::Value* Find(std::int32_t hash) const;
    /// The parameter to write as `kind`: found, or made when unknown; null (with a warning) for another kind.
    ParameterTable::Value* Writable(std::string_view name, AnimatorParameterKind kind);
    /// The parameter of that hash to write as `kind`; null when unknown or (with a warning) of another kind.
    ParameterTable::Value* Writable(std::int32_t hash, AnimatorParameterKind kind);
    void SetValue(ParameterTable::Value* v, bool value);
    void SetValue(ParameterTable::Value* v, float value);
    void SetValue(ParameterTable::Value* v, std::int32_t value);
    void SetTriggerValue(ParameterTable::Value* v, bool value);
    /// Raises RunEvents::animatorParameterChanged; setters call it only when the value differs.
    void Changed(std::string_view name, AnimatorValue value);

    void BindGraph(std::shared_ptr<AnimationGraph> graph);
    void UnbindGraph(const AnimationGraph& graph);
    /// The graph to evaluate now, own one made when needed.
    AnimationGraph* DrivingGraph();
    /// Binds the humanoid's bones (when not yet bound, or the bones went away).
    bool BindAvatar();
    /// The frame's work: evaluation, bones, curves, IK passes, events.
    void Evaluate();
    void ApplyPose(const Pose& pose);
    void ForwardKinematics();
    void ApplyCurves(const Pose& pose);
    void RunIKPass(int layer);
    void SolveLookAt();
    void SolveLimb(AvatarIKGoal goal);
    void WriteBone(std::size_t bone);
    void DeliverEvents();

    mutable ParameterTable values_;
    mutable bool valuesReady_ = false;

    std::shared_ptr<AnimationGraph> graph_;
    bool ownsGraph_ = false;
    const AnimatorController* ownGraphController_ = nullptr;
    std::vector<float> layerWeights_; // set through SetLayerWeight; -1 where none was

    Ref<Humanoid> bound_;
    Transform* model_ = nullptr; // the humanoid's object; valid while bound_ (freed only at the end of a frame)
    std::array<Transform*, HUMAN_BONE_COUNT> bones_{};
    float avatarHeight_ = 1.0f;
    // World rotations and positions of the bones after the pose (and each IK solve), and their local rotations.
    std::array<Quaternion, HUMAN_BONE_COUNT> local_;
    std::array<Quaternion, HUMAN_BONE_COUNT> world_;
    std::array<Vector3, HUMAN_BONE_COUNT> positions_;
    std::array<Vector3, HUMAN_BONE_COUNT> offsets_;       // each bone's local position, scaled as the model is
    std::array<std::size_t, HUMAN_BONE_COUNT> parents_{}; // HUMAN_BONE_COUNT for the hips, which hang from the model
    Quaternion modelRotation_;
    Vector3 modelPosition_;
    Vector3 modelScale_{1.0f, 1.0f, 1.0f};

    bool inPass_ = false;
    std::array<Goal, 4> goals_;
    std::array<bool, 4> positionSet_{};
    std::array<bool, 4> rotationSet_{};
    Vector3 lookAtPosition_;
    float lookAtWeight_ = 0.0f;
    float lookAtBody_ = 0.0f;
    float lookAtHead_ = 1.0f;
    float lookAtClamp_ = 0.5f;

    struct ReceiverId {
        int id;
        std::size_t receiver;
        int listener;
    };
    // A deque: receivers never move, so one added while another is called leaves that call alone.
    std::deque<Receiver> receivers_;
    std::vector<ReceiverId> receiverIds_;
    int nextReceiverId_ = 1;
    std::vector<FiredAnimationEvent> events_;
    std::vector<FiredAnimationEvent> delivering_;
};

} // namespace eng

template <> const eng::EnumInfo& eng::EnumOf<eng::AnimatorUpdateMode>();
template <> const eng::EnumInfo& eng::EnumOf<eng::AvatarIKGoal>();
