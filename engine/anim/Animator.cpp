/*
 * Drives a humanoid from an animation graph and keeps the parameters that graph reads. The graph
 * is either one bound from outside or one built on demand around the controller. A frame evaluates
 * it into a pose, writes the bones, stores curves as parameters, runs the IK passes and then
 * delivers clip events. Bone positions and rotations are mirrored in arrays that ForwardKinematics
 * fills, so the IK solvers work on those and write back just the local rotations they change. IK
 * goals can be set only while the ikPass callback runs.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationGraph.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ControllerPlayback.h"
#include "engine/anim/FastRotation.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <cmath>

namespace eng {

namespace {

std::string_view KindName(AnimatorParameterKind kind) {
    return EnumOf<AnimatorParameterKind>().NameOf(static_cast<std::int64_t>(kind));
}

struct Limb {
    HumanBone root, mid, end;
    bool leg;
};

// The order is that of AvatarIKGoal, 0 for the left foot to 3 for the right hand, because a goal's
// value is used directly as an index here and in goals_.
constexpr std::array<Limb, 4> LIMBS = {{
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot, true},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot, true},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand, false},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand, false},
}};

constexpr std::size_t Index(HumanBone b) {
    return static_cast<std::size_t>(b);
}

// An out-of-range goal falls back to 0, the left foot, so a bad enum value cannot index past LIMBS
// or goals_.
std::size_t GoalIndex(AvatarIKGoal goal) {
    const auto i = static_cast<std::size_t>(goal);
    return i < LIMBS.size() ? i : 0;
}

// NaN fails the first comparison and becomes 0, so a bad weight switches its effect off instead of
// spreading into the pose.
float Clamp01(float v) {
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

/// `turn` shortened to at most `maxDegrees`, then scaled by `weight`.
Quaternion Limited(Quaternion turn, float maxDegrees, float weight) {
    const float angle = Quaternion::Angle(Quaternion::identity, turn);
    // The slerp fraction is the share of the angle that is allowed: a 90 degree turn with a limit
    // of 45 gives 0.5, so 45 degrees remain, and a weight of 0.5 then leaves 22.5.
    if (angle > maxDegrees && angle > 0.0f) turn = Quaternion::Slerp(Quaternion::identity, turn, maxDegrees / angle);
    return Quaternion::Slerp(Quaternion::identity, turn, weight);
}

} // namespace

// Parents are looked up once and kept as indices. HUMAN_BONE_COUNT marks a bone without a parent,
// which ForwardKinematics hangs directly on the model.
Animator::Animator() {
    local_.fill(Quaternion::identity);
    world_.fill(Quaternion::identity);
    for (std::size_t i = 0; i < HUMAN_BONE_COUNT; ++i) {
        const HumanBone parent = HumanBoneParent(static_cast<HumanBone>(i));
        parents_[i] = parent == HumanBone::Count ? HUMAN_BONE_COUNT : Index(parent);
    }
}

Animator::~Animator() = default;

// --- parameters ---

void Animator::EnsureValues() const {
    // The table is built on first access, from const getters too, so parameters and controller can
    // still be filled in after construction.
    if (valuesReady_) return;
    valuesReady_ = true;
    values_.Reserve(parameters.size() + (controller.asset ? controller.asset->Parameters().size() : 0));
    // The component's own list goes first, since Declare keeps an entry that already exists: on a
    // clash its kind and default win over the controller's.
    Declare(parameters);
    if (controller.asset) Declare(controller.asset->Parameters());
}

void Animator::Declare(const std::vector<AnimatorParameter>& declared) const {
    // The list is recognised by its address. A controller repeating a name with the same kind is
    // normal and stays silent; a different kind is worth a warning, as is a repeat within the
    // component's own list.
    const bool fromController = controller.asset && &declared == &controller.asset->Parameters();
    for (const AnimatorParameter& p : declared) {
        if (const ParameterTable::Value* existing = values_.Find(p.name)) {
            Log& log = GetWorld().GetLog();
            if (!fromController)
                log.Warning("Animator of '{}' declares parameter '{}' twice; the first one counts", Name(), p.name);
            else if (existing->kind != p.kind)
                log.Warning("Animator of '{}': parameter '{}' is a {} here and a {} in its controller; the {} counts",
                            Name(), p.name, KindName(existing->kind), KindName(p.kind), KindName(existing->kind));
            continue;
        }
        ParameterTable::Value& v = values_.Add(p.name, p.kind);
        // Fields that do not belong to the kind are set to zero, whatever defaults the declaration
        // carries. A trigger may start out set.
        v.b = (p.kind == AnimatorParameterKind::Bool || p.kind == AnimatorParameterKind::Trigger) && p.defaultBool;
        v.f = p.kind == AnimatorParameterKind::Float ? p.defaultFloat : 0.0f;
        v.i = p.kind == AnimatorParameterKind::Int ? p.defaultInt : 0;
    }
}

ParameterTable::Value* Animator::Find(std::string_view name) const {
    EnsureValues();
    return values_.Find(name);
}

ParameterTable::Value* Animator::Find(std::int32_t hash) const {
    EnsureValues();
    return values_.Find(hash);
}

ParameterTable::Value* Animator::ParameterValue(std::int32_t hash) {
    return Find(hash);
}

// Writing by name creates a parameter nobody declared. If the name exists with another kind, the
// write is refused with a warning and null comes back, which SetValue ignores.
ParameterTable::Value* Animator::Writable(std::string_view name, AnimatorParameterKind kind) {
    if (ParameterTable::Value* v = Find(name)) {
        if (v->kind == kind) return v;
        GetWorld().GetLog().Warning("Animator of '{}': parameter '{}' is a {}, not a {}", Name(), name,
                                    KindName(v->kind), KindName(kind));
        return nullptr;
    }
    return &values_.Add(name, kind);
}

// A hash alone gives no name to create an entry with, so an unknown hash yields null and the write
// is dropped without a warning.
ParameterTable::Value* Animator::Writable(std::int32_t hash, AnimatorParameterKind kind) {
    ParameterTable::Value* v = Find(hash);
    if (!v || v->kind == kind) return v;
    GetWorld().GetLog().Warning("Animator of '{}': parameter '{}' is a {}, not a {}", Name(), v->name,
                                KindName(v->kind), KindName(kind));
    return nullptr;
}

// Null means that Writable refused the write. Setting the value already held raises no event, and
// the new value is stored before Changed so that a listener reads it.
void Animator::SetValue(ParameterTable::Value* v, bool value) {
    if (v && v->b != value) {
        v->b = value;
        Changed(v->name, value);
    }
}

void Animator::SetValue(ParameterTable::Value* v, float value) {
    // NaN over NaN is no change; 0 over -0 neither.
    if (v && !(v->f == value || (std::isnan(v->f) && std::isnan(value)))) {
        v->f = value;
        Changed(v->name, value);
    }
}

void Animator::SetValue(ParameterTable::Value* v, std::int32_t value) {
    if (v && v->i != value) {
        v->i = value;
        Changed(v->name, value);
    }
}

void Animator::SetTriggerValue(ParameterTable::Value* v, bool value) {
    SetValue(v, value);
}

void Animator::SetBool(std::string_view name, bool value) {
    SetValue(Writable(name, AnimatorParameterKind::Bool), value);
}
void Animator::SetBool(std::int32_t hash, bool value) {
    SetValue(Writable(hash, AnimatorParameterKind::Bool), value);
}

// Triggers can be read as bools, although SetBool refuses to write them. An unknown name or
// another kind reads as false.
bool Animator::GetBool(std::string_view name) const {
    const ParameterTable::Value* v = Find(name);
    return v && (v->kind == AnimatorParameterKind::Bool || v->kind == AnimatorParameterKind::Trigger) && v->b;
}
bool Animator::GetBool(std::int32_t hash) const {
    const ParameterTable::Value* v = Find(hash);
    return v && (v->kind == AnimatorParameterKind::Bool || v->kind == AnimatorParameterKind::Trigger) && v->b;
}

void Animator::SetFloat(std::string_view name, float value) {
    SetValue(Writable(name, AnimatorParameterKind::Float), value);
}
void Animator::SetFloat(std::int32_t hash, float value) {
    SetValue(Writable(hash, AnimatorParameterKind::Float), value);
}

float Animator::GetFloat(std::string_view name) const {
    const ParameterTable::Value* v = Find(name);
    return v && v->kind == AnimatorParameterKind::Float ? v->f : 0.0f;
}
float Animator::GetFloat(std::int32_t hash) const {
    const ParameterTable::Value* v = Find(hash);
    return v && v->kind == AnimatorParameterKind::Float ? v->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, std::int32_t value) {
    SetValue(Writable(name, AnimatorParameterKind::Int), value);
}
void Animator::SetInteger(std::int32_t hash, std::int32_t value) {
    SetValue(Writable(hash, AnimatorParameterKind::Int), value);
}

std::int32_t Animator::GetInteger(std::string_view name) const {
    const ParameterTable::Value* v = Find(name);
    return v && v->kind == AnimatorParameterKind::Int ? v->i : 0;
}
std::int32_t Animator::GetInteger(std::int32_t hash) const {
    const ParameterTable::Value* v = Find(hash);
    return v && v->kind == AnimatorParameterKind::Int ? v->i : 0;
}

void Animator::SetTrigger(std::string_view name) {
    SetTriggerValue(Writable(name, AnimatorParameterKind::Trigger), true);
}
void Animator::SetTrigger(std::int32_t hash) {
    SetTriggerValue(Writable(hash, AnimatorParameterKind::Trigger), true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetTriggerValue(Writable(name, AnimatorParameterKind::Trigger), false);
}
void Animator::ResetTrigger(std::int32_t hash) {
    SetTriggerValue(Writable(hash, AnimatorParameterKind::Trigger), false);
}

// Goes the same way as ResetTrigger, so using up a set trigger raises the change event, while one
// already clear raises none.
void Animator::ConsumeTrigger(ParameterTable::Value& trigger) {
    SetTriggerValue(&trigger, false);
}

bool Animator::HasParameter(std::string_view name) const {
    return Find(name) != nullptr;
}

// `kind` is left untouched when the parameter does not exist.
bool Animator::ParameterKind(std::string_view name, AnimatorParameterKind& kind) const {
    const ParameterTable::Value* v = Find(name);
    if (!v) return false;
    kind = v->kind;
    return true;
}

void Animator::Changed(std::string_view name, AnimatorValue value) {
    GetWorld().Events().animatorParameterChanged.Invoke(*this, name, value);
}

// --- controller and graph ---

void Animator::SetController(std::shared_ptr<AnimatorController> next) {
    // The path must be read before the next line moves `next` away.
    controller.path = next ? next->path : std::string();
    controller.asset = std::move(next);
    // If the table is not built yet, EnsureValues will declare these later. Existing entries keep
    // their values, including those that came from the former controller.
    if (valuesReady_ && controller.asset) Declare(controller.asset->Parameters());
    // The own graph was built around the old controller, so it goes and DrivingGraph makes a new
    // one when next asked. A bound graph stays. ownsGraph_ implies that graph_ is set, hence no
    // null check.
    if (ownsGraph_) {
        graph_->Destroy();
        graph_.reset();
        ownsGraph_ = false;
    }
}

// An own graph is destroyed when replaced, while a graph bound from outside is merely released
// because it belongs to someone else. Binding null hands control back to the controller at the
// next DrivingGraph.
void Animator::BindGraph(std::shared_ptr<AnimationGraph> graph) {
    if (graph_ == graph) return;
    if (graph_ && ownsGraph_) graph_->Destroy();
    graph_ = std::move(graph);
    ownsGraph_ = false;
}

void Animator::UnbindGraph(const AnimationGraph& graph) {
    // Does nothing if another graph has been bound in the meantime, so a late unbind cannot drop
    // its successor.
    if (graph_.get() == &graph && !ownsGraph_) graph_.reset();
}

// Chooses the graph for this frame: a valid bound graph wins, otherwise the own graph is used or
// built from the controller. Null means there is neither. Stale graphs must be dropped first,
// since the last step builds only when graph_ is empty.
AnimationGraph* Animator::DrivingGraph() {
    if (graph_ && !graph_->IsValid()) {
        graph_.reset();
        ownsGraph_ = false;
    }
    // `controller.asset` may have been assigned without SetController; comparing it with the
    // controller the graph was built from catches that.
    if (graph_ && ownsGraph_ && ownGraphController_ != controller.asset.get()) {
        graph_->Destroy();
        graph_.reset();
        ownsGraph_ = false;
    }
    if (!graph_ && controller.asset) {
        graph_ = AnimationGraph::Create(GetWorld(), Name());
        ownsGraph_ = true;
        ownGraphController_ = controller.asset.get();
        const AnimNode node = graph_->AddController(controller.asset);
        graph_->SetOutputSource(node);
        graph_->animator_ = Ref<Animator>(this);
        graph_->Play();
    }
    return graph_.get();
}

std::shared_ptr<AnimationGraph> Animator::CurrentGraph() {
    DrivingGraph();
    return graph_;
}

bool Animator::HasBoundGraph() const {
    return graph_ && !ownsGraph_ && graph_->IsValid();
}

ControllerPlayback* Animator::Playback() {
    AnimationGraph* g = DrivingGraph();
    // Only the own graph is known to have a controller node as its output; a bound graph may end
    // in something else.
    if (!g || !ownsGraph_) return nullptr;
    return g->OutputSource().Playback();
}

float Animator::GetLayerWeight(int layer) {
    if (layer == 0) return 1.0f;
    // An override of 0 counts as set, because unset layers hold -1. Without one the controller's
    // own weight applies, or 0 if no controller is playing.
    if (const float set = LayerWeightOverride(layer); set >= 0.0f) return set;
    if (ControllerPlayback* p = Playback()) return p->LayerWeight(layer);
    return 0.0f;
}

float Animator::LayerWeightOverride(int layer) const {
    return layer > 0 && static_cast<std::size_t>(layer) < layerWeights_.size()
               ? layerWeights_[static_cast<std::size_t>(layer)]
               : -1.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0) return;
    // Gaps are filled with -1, meaning no override. Setting layer 3 on an empty list makes four
    // entries, and layers 1 and 2 keep the weights of the controller.
    if (layerWeights_.size() <= static_cast<std::size_t>(layer))
        layerWeights_.resize(static_cast<std::size_t>(layer) + 1, -1.0f);
    layerWeights_[static_cast<std::size_t>(layer)] = Clamp01(weight);
}

float Animator::FrameDeltaTime() const {
    const Time& time = GetWorld().GetTime();
    // A bound graph brings its own time mode, which takes the place of updateMode. `speed` applies
    // in both cases: a delta of 0.02 at speed 1.5 advances 0.03.
    const bool unscaled = graph_ && !ownsGraph_ ? graph_->TimeMode() == AnimTimeMode::UnscaledGameTime
                                                : updateMode == AnimatorUpdateMode::UnscaledTime;
    return (unscaled ? time.unscaledDeltaTime : time.deltaTime) * speed;
}

// --- humanoid ---

Humanoid* Animator::Avatar() const {
    if (Humanoid* h = avatar.Get()) return h;
    return Object().GetComponent<Humanoid>();
}

// Caches the humanoid's bones for the frame. ApplyPose and the IK solvers use bones_ and model_
// unchecked, so they may run only after this has returned true.
bool Animator::BindAvatar() {
    Humanoid* h = Avatar();
    if (!h || !h->IsComplete()) {
        bound_.Reset();
        return false;
    }
    // The same humanoid can have had bones replaced, so the cached pointers are compared one by
    // one before they are reused.
    if (bound_.Get() == h) {
        bool complete = true;
        for (std::size_t i = 0; i < HUMAN_BONE_COUNT; ++i)
            complete = complete && h->Bone(static_cast<HumanBone>(i)) == bones_[i];
        if (complete) return true;
    }
    bound_ = Ref<Humanoid>(h);
    model_ = &h->GetTransform();
    for (std::size_t i = 0; i < HUMAN_BONE_COUNT; ++i)
        bones_[i] = h->Bone(static_cast<HumanBone>(i));
    avatarHeight_ = h->height;
    return true;
}

bool Animator::IsHuman() const {
    const Humanoid* h = Avatar();
    return h && h->IsComplete();
}

Transform* Animator::GetBoneTransform(HumanBone bone) const {
    const Humanoid* h = Avatar();
    return h ? h->Bone(bone) : nullptr;
}

// --- IK goals ---

void Animator::SetLookAtPosition(Vector3 position) {
    // Goals are accepted only inside the ikPass callback. RunIKPass resets them before each pass,
    // so they have to be set again every time.
    if (inPass_) lookAtPosition_ = position;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    (void)eyesWeight;
    if (!inPass_) return;
    lookAtWeight_ = Clamp01(weight);
    lookAtBody_ = Clamp01(bodyWeight);
    lookAtHead_ = Clamp01(headWeight);
    lookAtClamp_ = Clamp01(clampWeight);
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
    if (inPass_) goals_[GoalIndex(goal)].position = position;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (inPass_) goals_[GoalIndex(goal)].positionWeight = Clamp01(weight);
}

void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) {
    // Callers may pass a quaternion that is not of unit length, and SolveLimb later slerps towards
    // it.
    if (inPass_) goals_[GoalIndex(goal)].rotation = Quaternion::Normalize(rotation);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (inPass_) goals_[GoalIndex(goal)].rotationWeight = Clamp01(weight);
}

Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    const std::size_t g = GoalIndex(goal);
    // In a pass this is the goal, which starts out as the animated position. Outside one it is the
    // end bone's position as last computed, not a fresh read of the transform.
    return inPass_ ? goals_[g].position : positions_[Index(LIMBS[g].end)];
}

Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    const std::size_t g = GoalIndex(goal);
    return inPass_ ? goals_[g].rotation : world_[Index(LIMBS[g].end)];
}

float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return inPass_ ? goals_[GoalIndex(goal)].positionWeight : 0.0f;
}

float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return inPass_ ? goals_[GoalIndex(goal)].rotationWeight : 0.0f;
}

// --- events ---

int Animator::AddEventReceiver(std::string_view function, std::function<void(const AnimationEvent&)> receiver) {
    const std::int32_t hash = eng::StringToHash(function);
    std::size_t index = 0;
    // The hash makes the search quick; the string is compared too because different names can
    // share a hash.
    while (index < receivers_.size() && !(receivers_[index].hash == hash && receivers_[index].function == function))
        ++index;
    if (index == receivers_.size()) {
        Receiver& r = receivers_.emplace_back();
        r.hash = hash;
        r.function = std::string(function);
    }
    const int listener = receivers_[index].event.Add(std::move(receiver));
    const int id = nextReceiverId_++;
    // The group is remembered by index, as a pointer would dangle once receivers_ grows.
    receiverIds_.push_back({id, index, listener});
    return id;
}

int Animator::AddEventReceiver(std::string_view function, const Component& owner,
                               std::function<void(const AnimationEvent&)> receiver) {
    // The receiver is skipped once its owner is gone. Its registration stays until
    // RemoveEventReceiver is called with the id.
    const Ref<Component> life(const_cast<Component*>(&owner));
    return AddEventReceiver(function, [life, receiver = std::move(receiver)](const AnimationEvent& e) {
        if (life) receiver(e);
    });
}

void Animator::RemoveEventReceiver(int id) {
    for (auto it = receiverIds_.begin(); it != receiverIds_.end(); ++it)
        if (it->id == id) {
            // Just the listener goes. The group stays even when empty, which keeps the indices
            // held by other ids valid.
            receivers_[it->receiver].event.Remove(it->listener);
            receiverIds_.erase(it);
            return;
        }
}

void Animator::DeliverEvents() {
    if (events_.empty()) return;
    // Receivers may evaluate nothing, but they may play and stop things: deliver from a copy of the list.
    delivering_.swap(events_);
    for (const FiredAnimationEvent& fired : delivering_) {
        const AnimationClip::Event& e = *fired.event;
        for (Receiver& r : receivers_) {
            if (r.hash != e.functionHash || r.function != e.function) continue;
            const AnimationEvent event{e.function,        e.time,           e.floatParameter, e.intParameter,
                                       e.stringParameter, fired.clip.get(), fired.weight};
            r.event.Invoke(event);
            // AddEventReceiver keeps one group per function name, so no later group can match.
            break;
        }
    }
    delivering_.clear();
}

// --- the frame ---

void Animator::OnEnabled() {
    AnimationSystem::Of(GetWorld()).AddAnimator(*this);
}

void Animator::OnDisabled() {
    // Find, not Of: disabling must not create a system merely to leave it.
    if (AnimationSystem* system = AnimationSystem::Find(GetWorld())) system->RemoveAnimator(*this);
}

void Animator::Evaluate() {
    AnimationGraph* graph = DrivingGraph();
    if (!graph) return;
    const bool human = BindAvatar();
    // The graph reports the events its clips pass through ctx into this list, which therefore has
    // to start empty.
    events_.clear();
    AnimEvalContext ctx{this, &events_, 0};
    Pose pose;
    // Hold the graph: a receiver called below may drop the animator's hold on it.
    const std::shared_ptr<AnimationGraph> held = graph_;
    // When the graph yields no pose, the bones, parameters and events are left alone for this
    // frame.
    if (!graph->Evaluate(FrameDeltaTime(), pose, ctx)) return;
    if (human) ApplyPose(pose);
    // Curves and events need no skeleton, so they also work on an object without a complete
    // humanoid.
    ApplyCurves(pose);
    // ikLayers has one bit per layer: 5, binary 101, runs the passes of layers 0 and 2 and stops
    // at 3, where no bits remain. Events follow the passes, so receivers see the finished pose.
    if (human)
        for (int layer = 0; layer < 32 && ctx.ikLayers >> layer != 0; ++layer)
            if (ctx.ikLayers >> layer & 1u) RunIKPass(layer);
    DeliverEvents();
}

void Animator::ApplyPose(const Pose& pose) {
    for (std::size_t i = 0; i < HUMAN_BONE_COUNT; ++i) {
        local_[i] = pose.rotations[i];
        bones_[i]->SetLocalRotation(local_[i]);
    }
    // The rest height is the humanoid's own proportion, so a copy made mid-stride starts from the right place.
    const Vector3 hipsRest = HumanBoneRestPosition(HumanBone::Hips, avatarHeight_);
    // rootHeight is a fraction of the avatar's height: -0.1 at a height of 1.8 lowers the hips by
    // 0.18 from rest. Sideways and forward offsets of the hips return to rest too.
    bones_[Index(HumanBone::Hips)]->SetLocalPosition(hipsRest + Vector3{0.0f, pose.rootHeight * avatarHeight_, 0.0f});
    const Transform& model = *model_;
    modelPosition_ = model.Position();
    modelRotation_ = model.Rotation();
    // The offsets are read after the hips have been placed, so they include the new height.
    // Scaling them here lets ForwardKinematics work from the arrays alone.
    modelScale_ = model.LossyScale();
    for (std::size_t i = 0; i < HUMAN_BONE_COUNT; ++i)
        offsets_[i] = Vector3::Scale(modelScale_, bones_[i]->LocalPosition());
    ForwardKinematics();
}

// Rebuilds positions_ and world_ for the whole skeleton from local_ and offsets_. Call it after
// changing a local rotation that other bones hang from, or the solvers will work with old
// positions.
void Animator::ForwardKinematics() {
    // In enum order every parent comes before its children.
    for (std::size_t i = 0; i < HUMAN_BONE_COUNT; ++i) {
        const std::size_t parent = parents_[i];
        const bool top = parent == HUMAN_BONE_COUNT;
        const Quaternion parentRotation = top ? modelRotation_ : world_[parent];
        const Vector3 parentPosition = top ? modelPosition_ : positions_[parent];
        positions_[i] = parentPosition + parentRotation * offsets_[i];
        world_[i] = parentRotation * local_[i];
    }
}

void Animator::ApplyCurves(const Pose& pose) {
    for (std::size_t c = 0; c < pose.curveCount; ++c) {
        const PoseCurve& curve = pose.curves[c];
        // This lookup also builds the table if needed, so the direct Add below cannot come before
        // the declared parameters.
        ParameterTable::Value* v = Find(curve.hash);
        if (!v && curve.name) v = &values_.Add(*curve.name, AnimatorParameterKind::Float);
        // Written directly, without SetValue, so an animated curve raises no change event. A
        // parameter of the same name but another kind keeps its value.
        if (v && v->kind == AnimatorParameterKind::Float) v->f = curve.value;
    }
}

void Animator::RunIKPass(int layer) {
    for (std::size_t g = 0; g < LIMBS.size(); ++g) {
        const std::size_t end = Index(LIMBS[g].end);
        // Goals start at the current pose with weight 0, so an untouched limb is not solved, and
        // one given only a weight stays where it is. A later layer's pass starts from what the
        // earlier ones produced.
        goals_[g] = Goal{positions_[end], world_[end], 0.0f, 0.0f};
    }
    lookAtPosition_ = positions_[Index(HumanBone::Head)] + world_[Index(HumanBone::Head)] * Vector3::forward;
    lookAtWeight_ = 0.0f;
    lookAtBody_ = 0.0f;
    lookAtHead_ = 1.0f;
    // A clamp of 0.5 lets the look-at turn by up to 90 degrees unless the callback chooses
    // otherwise.
    lookAtClamp_ = 0.5f;
    inPass_ = true;
    ikPass.Invoke(layer);
    inPass_ = false;
    // Looking comes before the limbs: turning the chest carries the arms along, and solving them
    // afterwards brings the hands back to their goals.
    if (lookAtWeight_ > 0.0f) SolveLookAt();
    for (std::size_t g = 0; g < LIMBS.size(); ++g)
        if (goals_[g].positionWeight > 0.0f || goals_[g].rotationWeight > 0.0f) SolveLimb(static_cast<AvatarIKGoal>(g));
}

void Animator::WriteBone(std::size_t bone) {
    // Products of rotations drift from unit length. The normalised value is kept in local_ as
    // well, so the array and the transform agree; world_ is left to the caller.
    local_[bone] = anim_detail::NormalizeFast(local_[bone]);
    bones_[bone]->SetLocalRotation(local_[bone]);
}

void Animator::SolveLookAt() {
    // The clamp narrows the range: 0 allows the full 180 degrees, 0.5 allows 90 and 1 allows no
    // turn at all.
    const float maxDegrees = (1.0f - lookAtClamp_) * 180.0f;
    const std::size_t chest = Index(HumanBone::Chest), head = Index(HumanBone::Head);
    if (lookAtBody_ > 0.0f) {
        const Vector3 forward = world_[chest] * Vector3::forward;
        // The limit applies before the weight. With a look weight of 0.8 and a body weight of 0.5,
        // the chest makes 0.4 of the limited turn.
        const Quaternion turn = Limited(anim_detail::FromToFast(forward, lookAtPosition_ - positions_[chest]),
                                        maxDegrees, lookAtWeight_ * lookAtBody_);
        world_[chest] = turn * world_[chest];
        local_[chest] = Quaternion::Inverse(world_[Index(HumanBone::Spine)]) * world_[chest];
        WriteBone(chest);
        // The neck, head and arms move with the chest, and the head step below must measure what
        // is left of the turn from its new position.
        ForwardKinematics();
    }
    if (lookAtHead_ > 0.0f) {
        const Vector3 forward = world_[head] * Vector3::forward;
        const Quaternion turn = Limited(anim_detail::FromToFast(forward, lookAtPosition_ - positions_[head]),
                                        maxDegrees, lookAtWeight_ * lookAtHead_);
        world_[head] = turn * world_[head];
        // The turn was made in world space, so the neck's rotation is taken out to get the local
        // one. The head turns about its own joint, so its position stays valid.
        local_[head] = Quaternion::Inverse(world_[Index(HumanBone::Neck)]) * world_[head];
        WriteBone(head);
    }
}

void Animator::SolveLimb(AvatarIKGoal which) {
    const std::size_t g = GoalIndex(which);
    const Limb& limb = LIMBS[g];
    const Goal& goal = goals_[g];
    const std::size_t root = Index(limb.root), mid = Index(limb.mid), end = Index(limb.end);
    // The limb roots must have a parent bone, as this index is used on world_ without a check.
    const std::size_t above = Index(HumanBoneParent(limb.root));
    if (goal.positionWeight > 0.0f) {
        // The weight moves the target, not the result: 0.5 aims halfway between the animated
        // position and the goal.
        const Vector3 target = Vector3::LerpUnclamped(positions_[end], goal.position, goal.positionWeight);
        // Knees bend forwards, elbows backwards, when the limb is straight.
        const Vector3 hint = modelRotation_ * (limb.leg ? Vector3::forward : Vector3::back);
        const TwoBoneTurns turns = SolveTwoBone(positions_[root], positions_[mid], positions_[end], target, hint);
        // Both turns are in world space and the right factor acts first, so the root's turn comes
        // before the middle joint's. The lower bones hang from both joints and take the combined
        // turn.
        const Quaternion both = turns.midTurn * turns.rootTurn;
        world_[root] = turns.rootTurn * world_[root];
        world_[mid] = both * world_[mid];
        world_[end] = both * world_[end];
    }
    // Must follow the position step, which has turned the end bone along with the limb. This
    // blends from that rotation towards the goal.
    if (goal.rotationWeight > 0.0f) world_[end] = Quaternion::Slerp(world_[end], goal.rotation, goal.rotationWeight);
    // All three world rotations are final by now, so each local rotation can be found by removing
    // that of the bone above.
    local_[root] = Quaternion::Inverse(world_[above]) * world_[root];
    local_[mid] = Quaternion::Inverse(world_[root]) * world_[mid];
    local_[end] = Quaternion::Inverse(world_[mid]) * world_[end];
    WriteBone(root);
    WriteBone(mid);
    WriteBone(end);
    // The limb's own joints moved; no other bone hangs below them.
    world_[root] = world_[above] * local_[root];
    world_[mid] = world_[root] * local_[mid];
    world_[end] = world_[mid] * local_[end];
    positions_[mid] = positions_[root] + world_[root] * offsets_[mid];
    positions_[end] = positions_[mid] + world_[mid] * offsets_[end];
}

} // namespace eng

// The table is a function static, built on the first call, so the returned reference stays valid
// afterwards.
template <> const eng::EnumInfo& eng::EnumOf<eng::AnimatorUpdateMode>() {
    static const EnumInfo info{"AnimatorUpdateMode", {{"Normal", 0}, {"UnscaledTime", 1}}};
    return info;
}

// These numbers are also the indices of LIMBS and goals_, so a change in their order has to be
// made there as well.
template <> const eng::EnumInfo& eng::EnumOf<eng::AvatarIKGoal>() {
    static const EnumInfo info{"AvatarIKGoal", {{"LeftFoot", 0}, {"RightFoot", 1}, {"LeftHand", 2}, {"RightHand", 3}}};
    return info;
}
