/*
 * Checks scene and template files as a whole, then builds objects from the checked result. Parse
 * runs a Validator over the JSON, which collects errors instead of stopping at the first bad
 * member and fills a Plan: flat lists of objects, components and field values that refer to each
 * other by index. Only a Plan without errors becomes a SceneFile, and Build relies on that. Build
 * makes objects and components first, then sets inactive flags, then replays field values, since a
 * reference can point at anything in the file. Instantiate activates the roots afterwards, while
 * BuildPrototype leaves its object detached and does not activate it.
 */
#include "engine/scene/SceneFile.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/ResourceLoader.h"
#include "engine/scene/TemplateInstances.h"

#include <fmt/format.h>

#include <cassert>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace eng {

using Json = nlohmann::ordered_json;

// An error about the whole file has an empty pointer and leaves that part out; otherwise the text
// reads like "a.json: /objects/0/id: expected a string".
std::string LoadError::ToString() const {
    if (pointer.empty()) return fmt::format("{}: {}", file, message);
    return fmt::format("{}: {}: {}", file, pointer, message);
}

// Links are indices into these lists rather than pointers, so they stay right while the lists grow
// during validation, and Build can use the same numbers for its own lists of built objects.
struct SceneFile::Plan {
    struct Object {
        std::string name;
        std::string tag;
        int layer = 0;
        bool active = true;
        Vector3 position{0, 0, 0};
        Quaternion rotation{0, 0, 0, 1};
        Vector3 scale{1, 1, 1};
        // Index into objects, or -1 for a root.
        std::int32_t parent = -1;
        // The object's components are the run [firstComponent, firstComponent + componentCount) of
        // the shared list. That works because an object's components are all read before the next
        // object's.
        std::uint32_t firstComponent = 0;
        std::uint32_t componentCount = 0;
    };
    struct Component {
        const TypeInfo* type = nullptr;
        std::int32_t object = -1;
        std::int8_t enabled = -1; // -1: as the type makes it
        // The component's recorded fields, as a run in values. Build hands this run to a
        // FieldReplay for the component's type.
        std::uint32_t firstValue = 0;
        std::uint32_t valueCount = 0;
    };

    std::string displayPath;
    // Not owned. Build loads templates named by fields through it, so the loader has to outlive
    // the file.
    ResourceLoader* res = nullptr;
    std::vector<Object> objects;
    std::vector<Component> components;
    std::vector<FieldValue> values;
    std::vector<std::int32_t> roots;      // in file order
    std::vector<std::int32_t> buildOrder; // parents before children, siblings in their final order
    // 0 for a file that names no template, otherwise one more than the deepest template it names.
    int templateDepth = 0;
};

namespace {

/// Lets maps keyed by std::string be searched with a string_view.
struct StringHash {
    using is_transparent = void;
    // Hashing through string_view gives equal results for a std::string key and a string_view with
    // the same characters, as the standard guarantees; searches without building a string depend
    // on it.
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

/// The bindable operations of a type and its bases, for an error message.
std::string OperationNames(const TypeInfo* type) {
    // The type's own operations come before those of its bases. Two operations A and B give
    // "bindable: A, B".
    std::string out;
    for (const TypeInfo* t = type; t; t = t->base)
        for (const auto& op : t->operations)
            out += (out.empty() ? "bindable: " : ", ") + op->name;
    return out.empty() ? "it has none" : out;
}

/// Validates one file into a plan. Walks the object tree with explicit stacks: its depth comes from the data.
class Validator final : public JsonReadContext {
public:
    Validator(SceneFile::Plan& plan, ResourceLoader& res, std::vector<LoadError>& errors)
        : plan_(plan), res_(res), errors_(errors) {}

    bool Failed() const { return failed_; }

    // Records the error and goes on, so one run can report many faults. The pointer passes through
    // remap_, which the template expansion was given to fill, because the tree being read may no
    // longer match the file's own layout.
    void Error(std::string pointer, std::string message) override {
        failed_ = true;
        errors_.push_back(LoadError{plan_.displayPath, remap_.Map(pointer), std::move(message)});
    }

    void Run(std::string_view text, SceneFileKind kind) {
        std::string parseError;
        // This tree must live until ReadFields is done: objectInfo_ and components_ keep pointers
        // into it.
        auto json = ParseBoundedJson(text, parseError);
        if (!json) return Error("", "not JSON: " + parseError);
        Json* objects = TopLevel(*json);
        if (!objects) return;
        // Works on the tree in place, so it has to run before ReadObjects takes pointers into it.
        ExpandTemplateInstances(
            *objects, "/objects", res_, [this](std::string_view path) { return CheckTemplate(path); },
            [this](std::string pointer, std::string message) { Error(std::move(pointer), std::move(message)); },
            remap_);
        ReadObjects(*objects);
        LinkParents();
        // A build order exists only when the parent links are sound, so it waits for a run without
        // errors so far. The root count below depends on it, because Order fills roots.
        if (!Failed()) Order();
        if (kind == SceneFileKind::Template && !Failed() && plan_.roots.size() != 1)
            Error("/objects", fmt::format("a template has exactly one root object, not {}", plan_.roots.size()));
        // Runs even after earlier errors, so faults in fields are reported in the same pass.
        ReadFields();
    }

    RefTarget ResolveRef(std::string_view id, const TypeInfo* target, std::string& problem) override {
        auto it = ids_.find(id);
        if (it == ids_.end()) {
            problem = fmt::format("no object or component with id '{}'", id);
            return {};
        }
        const IdEntry& e = it->second;
        // Without a target type the field wants an object, so a component's id stands for the
        // object that holds it.
        if (!target) {
            std::int32_t object = e.component ? plan_.components[static_cast<std::size_t>(e.index)].object : e.index;
            return {object, -1};
        }
        if (e.component) {
            const auto& c = plan_.components[static_cast<std::size_t>(e.index)];
            // A component whose own type was refused passes here. Its error is already recorded
            // and the file has failed, so a second message would only repeat the cause.
            if (c.type && !c.type->IsA(*target)) {
                problem = fmt::format("'{}' is a {}, not a {}", id, c.type->name, target->name);
                return {};
            }
            return {c.object, e.index};
        }
        // The Transform is not in the plan's component list and gets a marker instead of an index.
        // The test also holds when the target is a base of Transform, so such a field takes the
        // Transform before any listed component.
        if (TypeOf<Transform>().IsA(*target)) return {e.index, RefTarget::TRANSFORM};
        const auto& o = plan_.objects[static_cast<std::size_t>(e.index)];
        // The first match in file order wins. For object 2 with firstComponent 5 and two
        // components, a match on the second gives {2, 6}.
        for (std::uint32_t k = 0; k < o.componentCount; ++k) {
            std::uint32_t ci = o.firstComponent + k;
            const TypeInfo* t = plan_.components[ci].type;
            if (t && t->IsA(*target)) return {e.index, static_cast<std::int32_t>(ci)};
        }
        problem = fmt::format("object '{}' has no component that is a {}", id, target->name);
        return {};
    }

    RefTarget ResolveBinding(std::string_view id, std::string_view operation, const BindableOperation*& op,
                             std::string& problem, bool& operationFault) override {
        op = nullptr;
        operationFault = false;
        auto it = ids_.find(id);
        if (it == ids_.end()) {
            problem = fmt::format("no object or component with id '{}'", id);
            return {};
        }
        const IdEntry& e = it->second;
        // From here on the id is known, so a failure concerns the operation and not the id. The
        // flag is also set on success, so it means something only when no operation was found.
        operationFault = true;
        if (e.component) {
            const auto& c = plan_.components[static_cast<std::size_t>(e.index)];
            if (!c.type) return {}; // its type was refused already
            // The target is returned even when the operation is missing, so a caller has to look
            // at `op` and not just at the target.
            op = c.type->FindOperation(operation);
            if (!op)
                problem = fmt::format("{} has no bindable operation '{}' ({})", c.type->name, operation,
                                      OperationNames(c.type));
            return {c.object, e.index};
        }
        // An object id: the object's own operations, else its first component whose type has the operation.
        op = TypeRegistry::Instance().FindObjectOperation(operation);
        // Component -1 marks the object itself as the target.
        if (op) return {e.index, -1};
        const auto& o = plan_.objects[static_cast<std::size_t>(e.index)];
        for (std::uint32_t k = 0; k < o.componentCount; ++k) {
            std::uint32_t ci = o.firstComponent + k;
            const TypeInfo* t = plan_.components[ci].type;
            // The assignment inside the test leaves `op` null when no component has the operation,
            // which matches the empty target returned below.
            if (t && (op = t->FindOperation(operation))) return {e.index, static_cast<std::int32_t>(ci)};
        }
        problem =
            fmt::format("object '{}' has no bindable operation '{}', nor has any of its components", id, operation);
        return {};
    }

    std::string CheckTemplate(std::string_view path) override {
        std::vector<LoadError> own;
        ResourceLoader::TemplateCheck check = res_.CheckTemplate(path, own);
        // A template named by several fields reports its own errors once.
        if (checkedTemplates_.emplace(path).second) {
            if (!own.empty()) failed_ = true;
            errors_.insert(errors_.end(), own.begin(), own.end());
        }
        // The returned text is for the caller to report at the field that names the template; an
        // empty text means the template is usable.
        if (!check.file) return check.problem;
        // A template that names no others has depth 0 and gives this file depth 1. The loader's
        // own limit covers just the chain being parsed, so a cached template of depth 16 is caught
        // here: 17 is over the limit of 16.
        int depth = check.file->TemplateDepth() + 1;
        if (depth > ResourceLoader::MAX_TEMPLATE_DEPTH)
            return fmt::format("templates nested deeper than {} levels", ResourceLoader::MAX_TEMPLATE_DEPTH);
        plan_.templateDepth = depth > plan_.templateDepth ? depth : plan_.templateDepth;
        return {};
    }

    std::shared_ptr<Asset> LoadAsset(std::string_view type, std::string_view path, std::string& problem) override {
        // The loader returns null alike for a bad path, an unknown type and a missing asset, so
        // the first two are tested beforehand to give each its own message.
        if (!ResourceLoader::IsValidResourcePath(path)) {
            problem = fmt::format("'{}' is not a valid resource path", path);
            return nullptr;
        }
        if (!res_.HasAssetLoader(type)) {
            problem = fmt::format("no loader for assets of type {}", type);
            return nullptr;
        }
        auto asset = res_.LoadAsset(type, path);
        if (!asset) problem = fmt::format("no {} asset '{}'", type, path);
        return asset;
    }

private:
    // `component` tells which plan list `index` belongs to: components when true, objects when
    // false.
    struct IdEntry {
        bool component;
        std::int32_t index;
    };
    // Kept in step with plan_.objects: the same index describes the same object. Needed only
    // during validation, so it stays out of the plan.
    struct ObjectInfo {
        std::string pointer;
        const Json* parentId = nullptr; // the "parent" member of a top-level object
    };
    // Kept in step with plan_.components. The JSON is remembered so that ReadFields can come back
    // to it.
    struct ComponentInfo {
        std::string pointer;
        const Json* json;
    };

    Json* TopLevel(Json& json) {
        const char* shape = "expected an object with an \"objects\" array";
        if (!json.is_object()) {
            Error("", shape);
            return nullptr;
        }
        Json* objects = nullptr;
        // Unknown members are reported without ending the walk, so a misspelt extra member does
        // not hide errors inside "objects".
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it.key() == "objects")
                objects = &it.value();
            else
                Error(fmt::format("/{}", JsonPointerSegment(it.key())), fmt::format("unknown member '{}'", it.key()));
        }
        if (!objects) {
            Error("", shape);
            return nullptr;
        }
        if (!objects->is_array()) {
            Error("/objects", "expected an array of objects");
            return nullptr;
        }
        return objects;
    }

    void AddId(const std::string& id, bool component, std::int32_t index, const std::string& pointer) {
        // Objects and components share one set of ids, and the first use keeps the entry. The
        // message looks up where that first use was, so objectInfo_ or components_ must hold the
        // item before its id is added.
        auto [it, fresh] = ids_.try_emplace(id, IdEntry{component, index});
        if (fresh) return;
        const IdEntry& first = it->second;
        const std::string& where = first.component ? components_[static_cast<std::size_t>(first.index)].pointer
                                                   : objectInfo_[static_cast<std::size_t>(first.index)].pointer;
        Error(pointer, fmt::format("duplicate id '{}' (first used at {}/id)", id, where));
    }

    /// Pass 1: objects, their members and components, in file order (pre-order, so parents come first).
    void ReadObjects(const Json& objects) {
        struct Pending {
            const Json* json;
            std::string pointer;
            std::int32_t nestParent;
        };
        // Entries are pushed in reverse so that they pop in file order. For A with children B and
        // C, followed by D, the indices become A 0, B 1, C 2, D 3.
        std::vector<Pending> stack;
        for (std::size_t i = objects.size(); i-- > 0;)
            stack.push_back({&objects[i], "/objects/" + std::to_string(i), -1});
        while (!stack.empty()) {
            Pending p = std::move(stack.back());
            stack.pop_back();
            // An entry that is no object gets no index, so the lists stay in step; its members are
            // not visited.
            if (!p.json->is_object()) {
                Error(p.pointer, "expected an object");
                continue;
            }
            auto index = static_cast<std::int32_t>(plan_.objects.size());
            plan_.objects.emplace_back();
            objectInfo_.push_back({p.pointer, nullptr});
            plan_.objects.back().parent = p.nestParent;
            if (p.nestParent >= 0) nested_.push_back({p.nestParent, index});
            const Json* children = ReadObject(*p.json, index, p.pointer, p.nestParent >= 0);
            if (children)
                for (std::size_t i = children->size(); i-- > 0;)
                    stack.push_back({&(*children)[i], p.pointer + "/children/" + std::to_string(i), index});
        }
    }

    /// Reads one object's members; returns its children array, if any.
    const Json* ReadObject(const Json& json, std::int32_t index, const std::string& pointer, bool nested) {
        const Json* children = nullptr;
        const Json* componentList = nullptr;
        bool hasId = false;
        bool hasName = false;
        std::string id;
        // This reference stays valid to the end of the method, since reading components adds to
        // plan_.components and not to plan_.objects.
        auto& o = plan_.objects[static_cast<std::size_t>(index)];
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            // Builds the pointer text when called, so a member that needs no pointer costs no
            // string.
            auto at = [&] { return pointer + "/" + JsonPointerSegment(key); };
            if (key == "id") {
                if (!v.is_string())
                    Error(at(), "expected a string");
                else if (v.get_ref<const std::string&>().empty())
                    Error(at(), "an id must not be empty");
                else {
                    hasId = true;
                    id = v.get<std::string>();
                    AddId(id, false, index, at());
                }
            } else if (key == "name") {
                if (!v.is_string()) {
                    Error(at(), "expected a string");
                } else {
                    o.name = v.get<std::string>();
                    hasName = true;
                }
            } else if (key == "tag") {
                if (!v.is_string())
                    Error(at(), "expected a string");
                else
                    o.tag = v.get<std::string>();
            } else if (key == "layer") {
                std::int64_t layer = 0;
                // The two ways to fail get different messages: a value that is no whole number,
                // and one outside 0 to LAYER_COUNT - 1.
                JsonIntRead r = ReadJsonInt(v, 0, World::LAYER_COUNT - 1, layer);
                if (r == JsonIntRead::NotInteger)
                    Error(at(), "expected an integer");
                else if (r == JsonIntRead::OutOfRange)
                    Error(at(), fmt::format("layer out of range (0 to {})", World::LAYER_COUNT - 1));
                else
                    o.layer = static_cast<int>(layer);
            } else if (key == "active") {
                if (!v.is_boolean())
                    Error(at(), "expected true or false");
                else
                    o.active = v.get<bool>();
            } else if (key == "position" || key == "scale") {
                float f[3];
                if (!ReadJsonNumbers(v, 3, f))
                    Error(at(), "expected an array of 3 numbers");
                else
                    (key == "position" ? o.position : o.scale) = Vector3{f[0], f[1], f[2]};
            } else if (key == "rotation") {
                float f[4];
                // The number of elements picks the meaning. Four numbers are normalized, so a
                // quaternion written with rounded digits still gives a unit rotation.
                if (ReadJsonNumbers(v, 3, f))
                    o.rotation = Quaternion::Euler(f[0], f[1], f[2]);
                else if (ReadJsonNumbers(v, 4, f))
                    o.rotation = Quaternion::Normalize({f[0], f[1], f[2], f[3]});
                else
                    Error(at(), "expected an array of 3 numbers (Euler degrees) or 4 (quaternion x, y, z, w)");
            } else if (key == "components") {
                if (!v.is_array())
                    Error(at(), "expected an array of components");
                else
                    componentList = &v;
            } else if (key == "children") {
                if (!v.is_array())
                    Error(at(), "expected an array of objects");
                else
                    children = &v;
            } else if (key == "parent") {
                if (nested)
                    Error(at(), "an object nested in \"children\" cannot also name a parent");
                else if (!v.is_string())
                    Error(at(), "expected the id of an object");
                else
                    objectInfo_[static_cast<std::size_t>(index)].parentId = &v;
            } else {
                Error(at(), fmt::format("unknown member '{}'", key));
            }
        }
        // An id that is present but unusable was reported in the loop, so this speaks only when
        // the member is absent.
        if (!hasId && !json.contains("id")) Error(pointer, "an object needs an \"id\"");
        // Done after the loop because members can come in any order, and "name" may stand before
        // "id".
        if (!hasName) o.name = id;
        // Components are read after the loop, once all members are known. If 5 components exist
        // and the list has 3 elements of which one is no object, the run starts at 5 and its count
        // is 7 - 5 = 2.
        o.firstComponent = static_cast<std::uint32_t>(plan_.components.size());
        if (componentList)
            for (std::size_t i = 0; i < componentList->size(); ++i)
                ReadComponent((*componentList)[i], index, pointer + "/components/" + std::to_string(i));
        plan_.objects[static_cast<std::size_t>(index)].componentCount =
            static_cast<std::uint32_t>(plan_.components.size()) -
            plan_.objects[static_cast<std::size_t>(index)].firstComponent;
        return children;
    }

    void ReadComponent(const Json& json, std::int32_t object, std::string pointer) {
        if (!json.is_object()) return Error(pointer, "expected an object");
        auto index = static_cast<std::int32_t>(plan_.components.size());
        // The slot is taken before the type is checked. A component with a refused type keeps its
        // place with a null type, and its id can still be registered, so references to it do not
        // raise errors of their own.
        plan_.components.push_back({});
        components_.push_back({pointer, &json});
        auto& c = plan_.components.back();
        c.object = object;
        auto type = json.find("type");
        if (type == json.end()) {
            Error(pointer, "a component needs a \"type\"");
        } else if (!type->is_string()) {
            Error(pointer + "/type", "expected the name of a component type");
        } else {
            const std::string& name = type->get_ref<const std::string&>();
            const TypeInfo* info = TypeRegistry::Instance().Find(name);
            if (!info)
                Error(pointer + "/type", fmt::format("unknown component type '{}'", name));
            else if (info == &TypeOf<Transform>())
                Error(pointer + "/type", "every object has a Transform; give its pose as the object's "
                                         "\"position\", \"rotation\" and \"scale\"");
            else if (!info->create)
                Error(pointer + "/type", fmt::format("component type '{}' is abstract", name));
            else
                c.type = info;
        }
        // The id goes in after components_ has its entry, which AddId reads when a later item
        // repeats the id.
        if (auto id = json.find("id"); id != json.end()) {
            if (!id->is_string())
                Error(pointer + "/id", "expected a string");
            else if (id->get_ref<const std::string&>().empty())
                Error(pointer + "/id", "an id must not be empty");
            else
                AddId(id->get<std::string>(), true, index, pointer + "/id");
        }
        // Without this member `enabled` stays -1. The flag is accepted only for a Behavior, which
        // is the type Build casts to when it applies it.
        if (auto en = json.find("enabled"); en != json.end()) {
            if (!en->is_boolean())
                Error(pointer + "/enabled", "expected true or false");
            else if (c.type && !c.type->IsA(TypeOf<Behavior>()))
                Error(pointer + "/enabled", fmt::format("{} has no enabled flag (it is no behaviour)", c.type->name));
            else
                plan_.components[static_cast<std::size_t>(index)].enabled = en->get<bool>() ? 1 : 0;
        }
    }

    /// Gives top-level objects their "parent", refusing dangling links, cycles and too deep hierarchies.
    void LinkParents() {
        std::size_t n = plan_.objects.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Json* pid = objectInfo_[i].parentId;
            if (!pid) continue;
            // The cast to a string cannot fail, because ReadObject stores parentId only for string
            // values. Ids are looked up here and not while reading, since a parent may stand later
            // in the file.
            const std::string& id = pid->get_ref<const std::string&>();
            auto it = ids_.find(id);
            std::string at = objectInfo_[i].pointer + "/parent";
            if (it == ids_.end())
                Error(at, fmt::format("no object with id '{}'", id));
            else if (it->second.component)
                Error(at, fmt::format("'{}' is a component, not an object", id));
            else
                plan_.objects[i].parent = it->second.index;
        }
        // Depth of every object by walking up the parent links, iteratively: 0 unknown, -1 on the walk,
        // -2 in or below a cycle.
        std::vector<int> depth(n, 0);
        // Each walk climbs until it meets a root's missing parent or an object already seen, then
        // hands depths back down. If 2 has parent 1 and 1 has parent 0, a walk from 2 holds [2, 1,
        // 0] and gives depths 3, 2 and 1. No object joins two walks, so the work stays linear.
        std::vector<std::int32_t> walk;
        for (std::size_t start = 0; start < n; ++start) {
            if (depth[start] != 0) continue;
            walk.clear();
            std::int32_t j = static_cast<std::int32_t>(start);
            while (j >= 0 && depth[static_cast<std::size_t>(j)] == 0) {
                depth[static_cast<std::size_t>(j)] = -1;
                walk.push_back(j);
                j = plan_.objects[static_cast<std::size_t>(j)].parent;
            }
            // What stopped the walk: 0 past a root, a positive depth of a known ancestor, -1 for
            // an object on this same walk, -2 for one in or below a cycle. An earlier walk cannot
            // leave -1 behind, as it settles each object it visited.
            int base = j < 0 ? 0 : depth[static_cast<std::size_t>(j)];
            std::size_t below = walk.size(); // walk[0, below) still need a depth
            if (base == -1) {
                // j is on this walk: walk[pos..] is a cycle.
                std::size_t pos = 0;
                // For the walk [4, 1, 2] where 2 has parent 1, pos is 1: objects 1 and 2 form the
                // cycle and are reported. Object 4 only hangs below it and gets -2 without a
                // message of its own.
                while (walk[pos] != j)
                    ++pos;
                for (std::size_t k = pos; k < walk.size(); ++k) {
                    depth[static_cast<std::size_t>(walk[k])] = -2;
                    Error(objectInfo_[static_cast<std::size_t>(walk[k])].pointer + "/parent", "parent cycle");
                }
                below = pos;
                base = -2;
            }
            // Goes from the end of the walk, nearest the known ancestor, back to its start, so
            // each depth is one more than the parent's.
            for (std::size_t k = below; k-- > 0;) {
                auto w = static_cast<std::size_t>(walk[k]);
                if (base == -2) {
                    depth[w] = -2;
                    continue;
                }
                depth[w] = ++base;
                // The test is for equality so that the first object past the limit on a path is
                // reported and those further below it are not.
                if (base == MAX_HIERARCHY_DEPTH + 1)
                    Error(objectInfo_[w].pointer, fmt::format("hierarchy deeper than {} levels", MAX_HIERARCHY_DEPTH));
            }
        }
    }

    /// Roots in file order and a build order in which every parent precedes its children, nested children
    /// first, then those linked by "parent" in file order.
    void Order() {
        // Groups children by parent in one array, by counting. After the sums, the children of u
        // lie in children[count[u], count[u + 1]). With 1 and 2 under 0, and 3 under 2, the counts
        // 0, 2, 0, 1, 0 become 0, 2, 2, 3, 3: object 0 has slots 0 and 1, object 2 has slot 2.
        std::size_t n = plan_.objects.size();
        std::vector<std::uint32_t> count(n + 1, 0);
        for (std::size_t i = 0; i < n; ++i)
            if (plan_.objects[i].parent >= 0) ++count[static_cast<std::size_t>(plan_.objects[i].parent) + 1];
        for (std::size_t i = 0; i < n; ++i)
            count[i + 1] += count[i];
        std::vector<std::int32_t> children(count[n]);
        // The next free slot of each parent. It is a copy because count must keep the starts for
        // the walk below.
        std::vector<std::uint32_t> fill(count.begin(), count.end() - 1);
        // Nested children are placed before linked ones, which is what puts them first among their
        // siblings.
        for (auto [parent, child] : nested_)
            children[fill[static_cast<std::size_t>(parent)]++] = child;
        for (std::size_t i = 0; i < n; ++i)
            if (objectInfo_[i].parentId && plan_.objects[i].parent >= 0)
                children[fill[static_cast<std::size_t>(plan_.objects[i].parent)]++] = static_cast<std::int32_t>(i);

        std::vector<std::int32_t> stack;
        for (std::size_t i = 0; i < n; ++i)
            if (plan_.objects[i].parent < 0) plan_.roots.push_back(static_cast<std::int32_t>(i));
        for (auto r = plan_.roots.rbegin(); r != plan_.roots.rend(); ++r)
            stack.push_back(*r);
        plan_.buildOrder.reserve(n);
        // A walk in depth with reversed pushes: a parent comes out before its children, and a
        // root's whole subtree before the next root. Build's firstRootOnly stop depends on that
        // unbroken run.
        while (!stack.empty()) {
            std::int32_t o = stack.back();
            stack.pop_back();
            plan_.buildOrder.push_back(o);
            auto u = static_cast<std::size_t>(o);
            for (std::uint32_t k = count[u + 1]; k-- > count[u];)
                stack.push_back(children[k]);
        }
    }

    /// Pass 2: every component's fields against its type, once all ids are known.
    void ReadFields() {
        // One default instance per type serves all components of that type, so a type used many
        // times in a file is created once here.
        std::unordered_map<const TypeInfo*, std::shared_ptr<Component>> defaults;
        JsonFieldReader reader(*this, plan_.values);
        for (std::size_t i = 0; i < plan_.components.size(); ++i) {
            auto& c = plan_.components[i];
            // A refused type was reported in pass 1 and has no fields to check against.
            if (!c.type) continue;
            auto& instance = defaults[c.type];
            if (!instance) instance = c.type->create();
            // The reader appends to plan_.values, so the size before and after it gives the
            // component's run: 4 before and 7 after mean firstValue 4 and valueCount 3.
            c.firstValue = static_cast<std::uint32_t>(plan_.values.size());
            // The listed names are the members pass 1 has already handled.
            reader.ReadComponent(*c.type, *instance, *components_[i].json, components_[i].pointer,
                                 {"type", "id", "enabled"});
            c.valueCount = static_cast<std::uint32_t>(plan_.values.size()) - c.firstValue;
        }
    }

    SceneFile::Plan& plan_;
    ResourceLoader& res_;
    std::vector<LoadError>& errors_;
    bool failed_ = false;
    // Complete only after pass 1, which is why parents and field references are resolved later.
    std::unordered_map<std::string, IdEntry, StringHash, std::equal_to<>> ids_;
    std::unordered_set<std::string, StringHash, std::equal_to<>> checkedTemplates_;
    std::vector<ObjectInfo> objectInfo_;
    std::vector<ComponentInfo> components_;
    std::vector<std::pair<std::int32_t, std::int32_t>> nested_; // (parent, child) from "children", in file order
    PointerRemap remap_;
};

/// Points recorded references at the built objects and loads templates through the file's loader.
class BuildContext final : public FieldReplayContext {
public:
    // Keeps references to the lists that Build owns, so a context must not outlive that call.
    BuildContext(World& world, ResourceLoader& res, const std::vector<SceneObject*>& objects,
                 const std::vector<Component*>& components)
        : world_(world), res_(res), objects_(objects), components_(components) {}

    // A negative object index means no reference and gives two nulls. Component -1 gives the
    // object alone, and the TRANSFORM marker is tested before the value is used as an index.
    void Resolve(const RefTarget& t, SceneObject*& object, Component*& component) override {
        object = nullptr;
        component = nullptr;
        if (t.object < 0) return;
        object = objects_[static_cast<std::size_t>(t.object)];
        if (t.component == RefTarget::TRANSFORM)
            component = &object->GetTransform();
        else if (t.component >= 0)
            component = components_[static_cast<std::size_t>(t.component)];
    }

    // Can build another file's prototype in the middle of this build. Passing the same World keeps
    // that prototype in the world of the objects that refer to it.
    std::shared_ptr<SceneObject> LoadTemplate(const std::string& path) override {
        return res_.LoadTemplate(path, world_);
    }

private:
    World& world_;
    ResourceLoader& res_;
    const std::vector<SceneObject*>& objects_;
    const std::vector<Component*>& components_;
};

} // namespace

std::optional<SceneFile> SceneFile::Parse(std::string_view text, std::string displayPath, ResourceLoader& res,
                                          std::vector<LoadError>& errors, SceneFileKind kind) {
    auto plan = std::make_shared<Plan>();
    plan->displayPath = std::move(displayPath);
    plan->res = &res;
    Validator v(*plan, res, errors);
    v.Run(text, kind);
    // The plan is dropped when any error was found. Build therefore uses a component's type
    // without a null test.
    if (v.Failed()) return std::nullopt;
    return SceneFile(std::move(plan));
}

// Failures to read the file become errors with an empty pointer, as they concern the whole file; a
// file that was read leaves its errors to Parse.
std::optional<SceneFile> SceneFile::Load(const std::filesystem::path& file, ResourceLoader& res,
                                         std::vector<LoadError>& errors, SceneFileKind kind) {
    std::string text;
    std::string display = file.generic_string();
    switch (ReadFileBounded(file, text)) {
    case ReadStatus::Ok:
        return Parse(text, std::move(display), res, errors, kind);
    case ReadStatus::Missing:
        errors.push_back({display, "", "no such file"});
        break;
    case ReadStatus::TooLarge:
        errors.push_back({display, "", fmt::format("larger than {} bytes", MAX_JSON_FILE_BYTES)});
        break;
    case ReadStatus::Unreadable:
        errors.push_back({display, "", "cannot be read"});
        break;
    }
    return std::nullopt;
}

std::vector<SceneObject*> SceneFile::Build(World& world, Scene* scene, bool firstRootOnly) const {
    const Plan& p = *plan_;
    // Both lists use the plan's indices and start as null, so an entry that was not built can be
    // told from one that was.
    std::vector<SceneObject*> objects(p.objects.size(), nullptr);
    std::vector<Component*> components(p.components.size(), nullptr);
    std::size_t built = 0;
    for (std::int32_t i : p.buildOrder) {
        const Plan::Object& o = p.objects[static_cast<std::size_t>(i)];
        if (firstRootOnly && o.parent < 0 && built > 0) break; // build order holds each root's subtree in one run
        ++built;
        SceneObject* so = nullptr;
        // Just roots are created in the scene. Children start detached and get their place through
        // the parent, which exists already because buildOrder puts it first.
        if (o.parent < 0 && scene) {
            so = &world.CreateObject(o.name, scene);
        } else {
            so = &world.CreateDetachedObject(o.name);
            if (o.parent >= 0)
                so->GetTransform().SetParent(&objects[static_cast<std::size_t>(o.parent)]->GetTransform(), false);
        }
        objects[static_cast<std::size_t>(i)] = so;
        // The pose is local, so it is set after the parent link.
        Transform& t = so->GetTransform();
        t.SetLocalPosition(o.position);
        t.SetLocalRotation(o.rotation);
        t.SetLocalScale(o.scale);
        if (!o.tag.empty()) so->SetTag(o.tag);
        if (o.layer != 0) so->SetLayer(o.layer);
        for (std::uint32_t k = 0; k < o.componentCount; ++k) {
            std::uint32_t ci = o.firstComponent + k;
            const Plan::Component& c = p.components[ci];
            Component& added = so->AddComponent(c.type->create(), c.type->phases);
            // Remembered under the plan's index, so that references in fields can be turned into
            // pointers below.
            components[ci] = &added;
            if (c.enabled == 0)
                if (auto* b = dynamic_cast<Behavior*>(&added)) b->SetEnabled(false);
        }
    }
    // Flags once the hierarchy stands; with activation held this only marks objects inactive.
    for (std::int32_t i : p.buildOrder)
        if (SceneObject* so = objects[static_cast<std::size_t>(i)];
            so && !p.objects[static_cast<std::size_t>(i)].active)
            so->SetActive(false);

    // Fields wait until all objects and components exist, so a reference to something later in the
    // file resolves like any other.
    BuildContext context(world, *p.res, objects, components);
    for (std::size_t ci = 0; ci < p.components.size(); ++ci) {
        const Plan::Component& c = p.components[ci];
        // Skips components of roots that firstRootOnly left out.
        if (!components[ci]) continue;
        // Replays the component's run of recorded values while visitFields walks its fields. With
        // firstValue 4 and valueCount 3 it reads values 4 to 6.
        FieldReplay apply(p.values.data() + c.firstValue, c.valueCount, context);
        c.type->visitFields(*components[ci], apply);
        if (!apply.Matched())
            world.GetLog().Warning("{}: fields of {} on '{}' did not match the file; later ones keep defaults",
                                   p.displayPath, c.type->name, components[ci]->Name());
    }

    // Returned in file order, without the roots that were not built.
    std::vector<SceneObject*> roots;
    roots.reserve(p.roots.size());
    for (std::int32_t r : p.roots)
        if (SceneObject* so = objects[static_cast<std::size_t>(r)]) roots.push_back(so);
    return roots;
}

// Activation is held while the objects are built and their fields filled in, so no root is
// activated with references still unset. The hold is released first, and then the roots are
// activated in file order.
std::vector<SceneObject*> SceneFile::Instantiate(World& world, Scene& scene) const {
    ActivationHold hold(world);
    std::vector<SceneObject*> roots = Build(world, &scene, false);
    hold.Release();
    for (SceneObject* r : roots)
        world.Activate(*r);
    return roots;
}

// Builds the first root's subtree detached from any scene. A template has exactly one root by
// validation; for a scene file with several, the others are left out.
SceneObject& SceneFile::BuildPrototype(World& world) const {
    assert(!plan_->roots.empty() && "a prototype needs a root object");
    ActivationHold hold(world);
    std::vector<SceneObject*> roots = Build(world, nullptr, true);
    // With assertions compiled out, a file without objects still gives an empty object named after
    // the file, so the reference returned below is valid.
    if (roots.empty()) roots.push_back(&world.CreateDetachedObject(plan_->displayPath));
    hold.Release();
    return *roots.front();
}

const std::string& SceneFile::DisplayPath() const {
    return plan_->displayPath;
}
// Counts the objects at all levels, as read after template instances were expanded in the tree.
std::size_t SceneFile::ObjectCount() const {
    return plan_->objects.size();
}
std::size_t SceneFile::RootCount() const {
    return plan_->roots.size();
}
// Read by the validator of a file that names this one, to work out its own depth.
int SceneFile::TemplateDepth() const {
    return plan_->templateDepth;
}

// The parsed file is thrown away and only the errors are kept; an empty list means the file is
// valid. Templates it names are checked through `res` and can stay in its cache.
std::vector<LoadError> CheckFile(const std::filesystem::path& file, ResourceLoader& res, SceneFileKind kind) {
    std::vector<LoadError> errors;
    (void)SceneFile::Load(file, res, errors, kind);
    return errors;
}

} // namespace eng
