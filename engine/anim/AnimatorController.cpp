/*
 * Turns a controller record read from JSON into an immutable controller, resolving the names of
 * states and parameters into indices and hashes. Loading parses the file, fills the record and
 * hands it to the build step, which walks parameters first, then layers with their states, motions
 * and transitions. Faults do not stop that walk: they gather in the caller's error list, and the
 * controller is given out only if the list did not grow. The finished object then answers lookups
 * by hash or name with linear searches.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimFiles.h"
#include "engine/anim/AnimHash.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AvatarMask.h"
#include "engine/core/World.h"
#include "engine/scene/RecordFields.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

std::string_view KindName(AnimatorParameterKind kind) {
    return EnumOf<AnimatorParameterKind>().NameOf(static_cast<std::int64_t>(kind));
}

/// Resolves the names of one controller file into indices and hashes, collecting every fault with its place.
class Builder {
public:
    // Holds references, not copies, so the record, file name and error list must outlive the
    // builder.
    Builder(const ControllerRecord& record, const std::string& file, std::vector<std::string>& errors)
        : record_(record), file_(file), errors_(errors) {}

    // Only records the fault and lets the caller go on. The growth of this list is what makes
    // FromRecord fail, so a caller may ignore the bool that Motion or Transitions returns.
    void Error(const std::string& pointer, std::string message) {
        errors_.push_back(AnimFileError(file_, pointer, message));
    }

    /// The declared parameter of that name, or null with an error at `pointer`.
    const AnimatorParameter* Parameter(const std::string& name, const std::string& pointer) {
        if (name.empty()) {
            Error(pointer, "needs the name of a parameter");
            return nullptr;
        }
        // Searches the record rather than the controller being built, so a name can be found
        // whether or not its parameter was accepted there.
        for (const AnimatorParameter& p : record_.parameters)
            if (p.name == name) return &p;
        Error(pointer, fmt::format("unknown parameter '{}'", name));
        return nullptr;
    }

    // Null means an error has already been added, either by Parameter for a missing name or here
    // for a wrong kind, so callers add none of their own.
    const AnimatorParameter* FloatParameter(const std::string& name, const std::string& pointer) {
        const AnimatorParameter* p = Parameter(name, pointer);
        if (p && p->kind != AnimatorParameterKind::Float) {
            Error(pointer, fmt::format("parameter '{}' is a {}, not a Float", name, KindName(p->kind)));
            return nullptr;
        }
        return p;
    }

    // Compares pointers, so a clip shared by several states or tree children is listed once, at
    // the place it was first met.
    void AddClip(const std::shared_ptr<const AnimationClip>& clip) {
        if (std::find(clips.begin(), clips.end(), clip) == clips.end()) clips.push_back(clip);
    }

    // Resolves a state's motion or, by recursion, that of a blend child. `out` is written only on
    // success; on false at least one error has been added.
    bool Motion(const AssetRef<AnimationClip>& clip, const std::string& parameter,
                const std::vector<ControllerRecord::BlendChild>& children, const std::string& pointer,
                std::string_view treeMember, AnimatorController::Motion& out) {
        const bool hasClip = clip.asset != nullptr;
        // Either half of a tree counts as a tree. One with a parameter but no children thus gets
        // the precise error at its children instead of the general "needs a clip or a blend tree".
        const bool hasTree = !parameter.empty() || !children.empty();
        // A state keeps its tree in a member of its own, giving pointers like
        // /layers/0/states/2/blendTree/children/1. A blend child holds parameter and children
        // directly, so it passes an empty member name and adds no step.
        const std::string treePointer = treeMember.empty() ? pointer : pointer + "/" + std::string(treeMember);
        // Equal flags mean both or neither, and exactly one is allowed.
        if (hasClip == hasTree) {
            Error(pointer, hasClip ? fmt::format("has both a clip and a blend tree")
                                   : fmt::format("needs a clip or a blend tree"));
            return false;
        }
        if (hasClip) {
            out.clip = clip.asset;
            AddClip(clip.asset);
            return true;
        }
        auto tree = std::make_shared<AnimatorController::BlendTree>();
        // Remembers a failure without leaving, so one run reports all the faults of the tree.
        bool ok = true;
        if (const AnimatorParameter* p = FloatParameter(parameter, treePointer + "/parameter"))
            tree->parameter = StringToHash(p->name);
        else
            ok = false;
        if (children.empty()) {
            Error(treePointer + "/children", "a blend tree needs at least one child");
            ok = false;
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            const ControllerRecord::BlendChild& c = children[i];
            const std::string where = fmt::format("{}/children/{}", treePointer, i);
            if (!std::isfinite(c.threshold)) {
                Error(where + "/threshold", "must be a finite number");
                // Equal thresholds are refused too: 0, 0.5, 0.5 fails at child 2. The comparison
                // uses the record's previous child, so it still works when that child was skipped
                // for a fault of its own.
                ok = false;
            } else if (i > 0 && !(c.threshold > children[i - 1].threshold)) {
                Error(where + "/threshold", "thresholds must go up from child to child");
                ok = false;
            }
            AnimatorController::Motion m;
            // Skipping a faulty child before both pushes keeps `thresholds` and `children` the
            // same length, paired by index.
            if (!Motion(c.clip, c.parameter, c.children, where, "", m)) {
                ok = false;
                continue;
            }
            tree->thresholds.push_back(c.threshold);
            tree->children.push_back(std::move(m));
        }
        if (ok) out.tree = std::move(tree);
        return ok;
    }

    // Serves both a state's own transitions and a layer's any-state ones. Destinations are looked
    // up in the record's layer, so a transition may lead to a state further down the file. Faulty
    // entries are still appended to `out`; FromRecord drops the whole controller in that case.
    bool Transitions(const std::vector<ControllerRecord::Transition>& in, const ControllerRecord::Layer& layer,
                     const std::string& pointer, std::vector<AnimatorController::Transition>& out) {
        bool ok = true;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const ControllerRecord::Transition& t = in[i];
            const std::string where = fmt::format("{}/{}", pointer, i);
            AnimatorController::Transition r;
            // -1 marks a name not found. The loop does not stop at a match, so the last of several
            // equal names would win, but duplicate state names are themselves an error.
            r.destination = -1;
            for (std::size_t s = 0; s < layer.states.size(); ++s)
                if (layer.states[s].name == t.to) r.destination = static_cast<std::int32_t>(s);
            if (r.destination < 0) {
                Error(where + "/to", t.to.empty() ? std::string("needs the name of the state it leads to")
                                                  : fmt::format("unknown state '{}'", t.to));
                ok = false;
            }
            if (!(std::isfinite(t.duration) && t.duration >= 0.0f)) {
                Error(where + "/duration", "must be a finite number of seconds, at least 0");
                ok = false;
            }
            if (!(std::isfinite(t.exitTime) && t.exitTime >= 0.0f)) {
                Error(where + "/exitTime", "must be a finite number, at least 0");
                ok = false;
            }
            // Needs no finiteness test: NaN fails both comparisons and an infinity lies outside
            // the range.
            if (!(t.offset >= 0.0f && t.offset <= 1.0f)) {
                Error(where + "/offset", "must be a number from 0 to 1");
                ok = false;
            }
            // Without a condition or an exit time the transition would have nothing to wait for.
            if (t.conditions.empty() && !t.hasExitTime) {
                Error(where, "needs a condition or an exit time");
                ok = false;
            }
            r.duration = t.duration;
            r.hasExitTime = t.hasExitTime;
            r.exitTime = t.exitTime;
            r.offset = t.offset;
            r.canTransitionToSelf = t.canTransitionToSelf;
            for (std::size_t c = 0; c < t.conditions.size(); ++c) {
                const ControllerRecord::Condition& cond = t.conditions[c];
                const std::string at = fmt::format("{}/conditions/{}", where, c);
                const AnimatorParameter* p = Parameter(cond.parameter, at + "/parameter");
                if (!p) {
                    ok = false;
                    continue;
                }
                // Bools and triggers are both tested as set or not set. The remaining kinds are
                // numbers: Greater and Less accept floats and ints, while Equals and NotEqual
                // accept ints only.
                const bool flag = p->kind == AnimatorParameterKind::Bool || p->kind == AnimatorParameterKind::Trigger;
                // Starts false, so a mode that matches no case is refused as well.
                bool fits = false;
                switch (cond.mode) {
                case AnimConditionMode::If:
                case AnimConditionMode::IfNot:
                    fits = flag;
                    break;
                case AnimConditionMode::Greater:
                case AnimConditionMode::Less:
                    fits = !flag;
                    break;
                case AnimConditionMode::Equals:
                case AnimConditionMode::NotEqual:
                    fits = p->kind == AnimatorParameterKind::Int;
                    break;
                }
                if (!fits) {
                    Error(at + "/mode", fmt::format("{} does not test a {} parameter",
                                                    EnumOf<AnimConditionMode>().NameOf(static_cast<int>(cond.mode)),
                                                    KindName(p->kind)));
                    ok = false;
                    continue;
                }
                // Checked for If and IfNot too, although they test no number; the default of 0
                // passes.
                if (!std::isfinite(cond.threshold)) {
                    Error(at + "/threshold", "must be a finite number");
                    ok = false;
                    continue;
                }
                // The kind travels with the hash, so the condition carries the pairing of kind and
                // mode that was just checked.
                r.conditions.push_back({StringToHash(p->name), p->kind, cond.mode, cond.threshold});
            }
            out.push_back(std::move(r));
        }
        return ok;
    }

    // Filled by Motion in the order clips are met; FromRecord moves it into the controller at the
    // end.
    std::vector<std::shared_ptr<const AnimationClip>> clips;

private:
    const ControllerRecord& record_;
    const std::string& file_;
    std::vector<std::string>& errors_;
};

} // namespace

// Walks nested trees down to their clips, and one clip that does not loop makes the whole motion
// not loop. A motion with neither clip nor tree gives false. A tree without children would give
// true, but Motion refuses to build one.
bool AnimatorController::Motion::IsLooping() const {
    if (clip) return clip->IsLooping();
    if (!tree) return false;
    for (const Motion& m : tree->children)
        if (!m.IsLooping()) return false;
    return true;
}

std::shared_ptr<AnimatorController> AnimatorController::FromRecord(const ControllerRecord& record,
                                                                   const std::string& file,
                                                                   std::vector<std::string>& errors,
                                                                   const nlohmann::ordered_json* json) {
    // The caller's list may already hold errors, so success is judged by growth, not emptiness: 2
    // before and 2 after is a success.
    const std::size_t before = errors.size();
    Builder b(record, file, errors);
    // The constructor is private, which std::make_shared cannot reach, hence the plain new.
    std::shared_ptr<AnimatorController> c(new AnimatorController());

    for (std::size_t i = 0; i < record.parameters.size(); ++i) {
        const AnimatorParameter& p = record.parameters[i];
        const std::string where = fmt::format("/parameters/{}/name", i);
        if (p.name.empty()) {
            b.Error(where, "needs a name");
            continue;
        }
        // Duplicates are detected by hash, since parameters are found by hash later. Two different
        // names with the same hash are therefore refused as well.
        if (c->FindParameter(StringToHash(p.name)) != nullptr) {
            b.Error(where, fmt::format("a second parameter '{}'", p.name));
            continue;
        }
        // Both vectors grow together; FindParameter relies on equal indices.
        c->parameters_.push_back(p);
        c->parameterHashes_.push_back(StringToHash(p.name));
    }

    // Points at the member when the file has it, even if empty, and at the document root when it
    // is absent or no JSON was given.
    if (record.layers.empty()) b.Error(json && json->contains("layers") ? "/layers" : "", "needs at least one layer");
    for (std::size_t li = 0; li < record.layers.size(); ++li) {
        const ControllerRecord::Layer& in = record.layers[li];
        const std::string lp = fmt::format("/layers/{}", li);
        Layer layer;
        layer.name = in.name;
        if (in.name.empty()) b.Error(lp + "/name", "needs a name");
        // Compares with earlier layers only, so the error lands on the later of two equal names.
        // Empty names are left out because they were reported just above.
        for (std::size_t k = 0; k < li; ++k)
            if (!in.name.empty() && record.layers[k].name == in.name)
                b.Error(lp + "/name", fmt::format("a second layer '{}'", in.name));
        if (!(in.weight >= 0.0f && in.weight <= 1.0f)) b.Error(lp + "/weight", "must be a number from 0 to 1");
        // The first layer always counts fully: a written 0.3 becomes 1. The range check above
        // still applies to it, so a written 2 is an error even there.
        layer.weight = li == 0 ? 1.0f : in.weight;
        layer.mask = in.mask.asset;
        layer.additive = in.blending == AnimLayerBlending::Additive;
        layer.ikPass = in.ikPass;
        if (in.states.empty()) b.Error(lp + "/states", "a layer needs at least one state");
        for (std::size_t si = 0; si < in.states.size(); ++si) {
            const ControllerRecord::State& s = in.states[si];
            const std::string sp = fmt::format("{}/states/{}", lp, si);
            State state;
            state.name = s.name;
            state.hash = StringToHash(s.name);
            if (s.name.empty()) b.Error(sp + "/name", "needs a name");
            for (std::size_t k = 0; k < si; ++k)
                if (!s.name.empty() && in.states[k].name == s.name)
                    b.Error(sp + "/name", fmt::format("a second state '{}'", s.name));
            // The result is ignored because any fault is already in `errors`, and checking goes on
            // with the rest of the state.
            b.Motion(s.clip, s.blendTree.parameter, s.blendTree.children, sp, "blendTree", state.motion);
            // Only finiteness is required; zero and negative speeds pass.
            if (!std::isfinite(s.speed)) b.Error(sp + "/speed", "must be a finite number");
            state.speed = s.speed;
            if (!s.speedParameter.empty()) {
                if (b.FloatParameter(s.speedParameter, sp + "/speedParameter")) {
                    state.hasSpeedParameter = true;
                    state.speedParameter = StringToHash(s.speedParameter);
                }
            }
            b.Transitions(s.transitions, in, sp + "/transitions", state.transitions);
            // Each record state is appended, faulty or not, so positions in `layer.states` equal
            // those in the record, which the transition destinations and the default state are
            // indices into.
            layer.states.push_back(std::move(state));
        }
        // An empty name selects the first state. Otherwise the search starts from -1 to detect an
        // unknown name: with states Idle and Run, "Run" gives 1.
        layer.defaultState = 0;
        if (!in.defaultState.empty()) {
            layer.defaultState = -1;
            for (std::size_t s = 0; s < in.states.size(); ++s)
                if (in.states[s].name == in.defaultState) layer.defaultState = static_cast<std::int32_t>(s);
            if (layer.defaultState < 0)
                b.Error(lp + "/defaultState", fmt::format("unknown state '{}'", in.defaultState));
        }
        b.Transitions(in.anyStateTransitions, in, lp + "/anyStateTransitions", layer.anyStateTransitions);
        c->layers_.push_back(std::move(layer));
    }
    if (errors.size() != before) return nullptr;
    c->clips_ = std::move(b.clips);
    return c;
}

// Works in stages, each returning null before the next can run on bad input: read the file, check
// its root, fill the record, build the controller.
std::shared_ptr<AnimatorController> AnimatorController::Load(ResourceLoader& resources, std::string_view path,
                                                             std::vector<std::string>& errors) {
    std::string file;
    const std::optional<nlohmann::ordered_json> json = ReadAnimFile(resources, path, file, errors);
    if (!json) return nullptr;
    if (!json->is_object()) {
        errors.push_back(AnimFileError(file, "", "expected an object with the controller's members"));
        return nullptr;
    }
    ControllerRecord record;
    // Field errors are collected apart and end the load here. Building from a partly filled record
    // could add misleading follow-up errors, such as a state needing a clip when the one it names
    // failed to load.
    std::vector<std::string> found = ReadRecordFields(
        *json, file, "a controller", [&record](FieldVisitor& v) { record.Fields(v); }, &resources, World::Current());
    if (!found.empty()) {
        errors.insert(errors.end(), found.begin(), found.end());
        return nullptr;
    }
    std::shared_ptr<AnimatorController> controller = FromRecord(record, file, errors, &*json);
    // Stores the path as requested, not the file name used in error messages.
    if (controller) controller->path = std::string(path);
    return controller;
}

// Also serves FromRecord while the list is still growing, when a later push_back may move the
// elements. Once the controller is made the list no longer changes, and the pointer lasts as long
// as the controller.
const AnimatorParameter* AnimatorController::FindParameter(std::int32_t hash) const {
    for (std::size_t i = 0; i < parameterHashes_.size(); ++i)
        if (parameterHashes_[i] == hash) return &parameters_[i];
    return nullptr;
}

int AnimatorController::LayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

// A layer out of range gives -1 just like an unknown state, so a failed LayerIndex result can be
// passed straight in.
int AnimatorController::StateIndex(int layer, std::string_view name) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return -1;
    const auto& states = layers_[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// `clips_` is flat and includes the clips of nested trees, so no walk through states is needed.
// Motion adds only clips that exist, so none is null here.
float AnimatorController::LongestClipLength() const {
    float longest = 0.0f;
    for (const auto& clip : clips_)
        longest = clip->Length() > longest ? clip->Length() : longest;
    return longest;
}

} // namespace eng

// The numbers must follow the order of the enumerators, because callers cast an enumerator to an
// integer to find its name, as Transitions does for its mode error.
template <> const eng::EnumInfo& eng::EnumOf<eng::AnimConditionMode>() {
    static const EnumInfo info{"AnimConditionMode",
                               {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}}};
    return info;
}

// The same rule holds here: the numbers mirror the declaration order, with Override, the record's
// default, at 0.
template <> const eng::EnumInfo& eng::EnumOf<eng::AnimLayerBlending>() {
    static const EnumInfo info{"AnimLayerBlending", {{"Override", 0}, {"Additive", 1}}};
    return info;
}
