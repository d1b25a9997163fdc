#pragma once

#include "engine/anim/AnimatorParameter.h"
#include "engine/core/Fields.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AnimationClip;
class AvatarMask;
class ResourceLoader;

/// How a condition of a transition tests its parameter: a bool or trigger set (If) or not (IfNot), a float above
/// or below the threshold, an integer equal or not to it.
enum class AnimConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
/// How a layer of a controller lies over the layers below: replacing them, or turning them further.
enum class AnimLayerBlending { Override, Additive };

/// A controller file as written: `content/res/<path>.json`. Names (states, parameters) are matched exactly.
struct ControllerRecord {
    struct Condition {
        std::string parameter;
        AnimConditionMode mode = AnimConditionMode::If;
        float threshold = 0.0f;
        template <class V> void Fields(V& v) {
            v("parameter", parameter);
            v("mode", mode);
            v("threshold", threshold);
        }
    };
    struct Transition {
        /// The state it leads to (required).
        std::string to;
        /// Seconds of cross-fade.
        float duration = 0.25f;
        bool hasExitTime = false;
        /// How much of its motion the source must have played first (1 = one length), with hasExitTime.
        float exitTime = 1.0f;
        /// Where the destination starts, as a fraction of its motion.
        float offset = 0.0f;
        /// For transitions from any state: whether one may restart the state that plays.
        bool canTransitionToSelf = false;
        std::vector<Condition> conditions;
        template <class V> void Fields(V& v) {
            v("to", to);
            v("duration", duration);
            v("hasExitTime", hasExitTime);
            v("exitTime", exitTime);
            v("offset", offset);
            v("canTransitionToSelf", canTransitionToSelf);
            v("conditions", conditions);
        }
    };
    /// An entry of a 1-D blend tree: a clip, or a nested tree (its own parameter and children), at a threshold.
    struct BlendChild {
        float threshold = 0.0f;
        AssetRef<AnimationClip> clip;
        std::string parameter;
        std::vector<BlendChild> children;
        template <class V> void Fields(V& v) {
            v("threshold", threshold);
            v("clip", clip);
            v("parameter", parameter);
            v("children", children);
        }
    };
    struct BlendTree {
        /// The float parameter that picks the blend.
        std::string parameter;
        /// Ascending thresholds.
        std::vector<BlendChild> children;
        template <class V> void Fields(V& v) {
            v("parameter", parameter);
            v("children", children);
        }
    };
    struct State {
        std::string name;
        /// The motion: a clip or a blend tree (exactly one).
        AssetRef<AnimationClip> clip;
        BlendTree blendTree;
        float speed = 1.0f;
        /// A float parameter that multiplies the speed; empty for none.
        std::string speedParameter;
        std::vector<Transition> transitions;
        template <class V> void Fields(V& v) {
            v("name", name);
            v("clip", clip);
            v("blendTree", blendTree);
            v("speed", speed);
            v("speedParameter", speedParameter);
            v("transitions", transitions);
        }
    };
    struct Layer {
        std::string name;
        /// Ignored for the first layer, which always counts fully.
        float weight = 1.0f;
        AssetRef<AvatarMask> mask;
        AnimLayerBlending blending = AnimLayerBlending::Override;
        /// Whether the animator runs an IK pass for this layer.
        bool ikPass = false;
        /// Name of the state it starts in; the first state when empty.
        std::string defaultState;
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;
        template <class V> void Fields(V& v) {
            v("name", name);
            v("weight", weight);
            v("mask", mask);
            v("blending", blending);
            v("ikPass", ikPass);
            v("defaultState", defaultState);
            v("states", states);
            v("anyStateTransitions", anyStateTransitions);
        }
    };

    std::vector<AnimatorParameter> parameters;
    std::vector<Layer> layers;

    template <class V> void Fields(V& v) {
        v("parameters", parameters);
        v("layers", layers);
    }
};

/// A controller: parameters and layers of state machines whose states play a clip or a 1-D blend tree, with
/// transitions on parameters, triggers and exit times, cross-faded over their durations. Immutable once made;
/// each node that plays it keeps its own running state. Names are resolved to indices and hashes when it is made.
class AnimatorController final : public Asset {
public:
    static constexpr std::string_view ASSET_TYPE = "AnimatorController";

    struct Condition {
        std::int32_t parameter = 0; ///< hash
        AnimatorParameterKind kind = AnimatorParameterKind::Float;
        AnimConditionMode mode = AnimConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        std::int32_t destination = 0; ///< state index in the layer
        float duration = 0.0f;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float offset = 0.0f;
        bool canTransitionToSelf = false;
        std::vector<Condition> conditions;
    };
    struct BlendTree;
    /// A clip, or a nested tree.
    struct Motion {
        std::shared_ptr<const AnimationClip> clip;
        std::shared_ptr<const BlendTree> tree;
        /// Whether every clip of the motion loops.
        bool IsLooping() const;
    };
    struct BlendTree {
        std::int32_t parameter = 0; ///< hash of a float parameter
        std::vector<float> thresholds;
        std::vector<Motion> children;
    };
    struct State {
        std::string name;
        std::int32_t hash = 0;
        Motion motion;
        float speed = 1.0f;
        bool hasSpeedParameter = false;
        std::int32_t speedParameter = 0;
        std::vector<Transition> transitions;
    };
    struct Layer {
        std::string name;
        float weight = 1.0f;
        std::shared_ptr<const AvatarMask> mask;
        bool additive = false;
        bool ikPass = false;
        std::int32_t defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;
    };

    /// A controller from its record (clips and masks already loaded); on a fault returns null and appends
    /// "FILE: /pointer: message" lines to `errors`. `json` is the file's text, to tell missing members.
    [[nodiscard]] static std::shared_ptr<AnimatorController> FromRecord(const ControllerRecord& record,
                                                                        const std::string& file,
                                                                        std::vector<std::string>& errors,
                                                                        const nlohmann::ordered_json* json = nullptr);
    /// Reads `<content>/res/<path>.json`, loading the clips and masks it names through `resources` (which needs
    /// the animation asset loaders, RegisterAnimAssetLoaders). A clip's own faults are logged by its loader; this
    /// file's errors name the field that named it.
    [[nodiscard]] static std::shared_ptr<AnimatorController> Load(ResourceLoader& resources, std::string_view path,
                                                                  std::vector<std::string>& errors);

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    /// The declared parameter of that hash, or null.
    const AnimatorParameter* FindParameter(std::int32_t hash) const;
    const std::vector<Layer>& Layers() const { return layers_; }
    /// The index of the layer of that name, or -1.
    int LayerIndex(std::string_view name) const;
    /// The index of the state of that name in a layer, or -1.
    int StateIndex(int layer, std::string_view name) const;
    /// Every clip the controller plays, each once, in file order.
    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return clips_; }
    /// The length of the longest of them (0 when it has none).
    float LongestClipLength() const;

private:
    AnimatorController() = default;

    std::vector<AnimatorParameter> parameters_;
    std::vector<std::int32_t> parameterHashes_;
    std::vector<Layer> layers_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
};

} // namespace eng

template <> const eng::EnumInfo& eng::EnumOf<eng::AnimConditionMode>();
template <> const eng::EnumInfo& eng::EnumOf<eng::AnimLayerBlending>();
