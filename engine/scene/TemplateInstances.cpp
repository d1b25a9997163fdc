/*
 * Turns template instances in a parsed scene into plain objects, in place, before the validator
 * sees them. For an entry that names a template, Expander loads the file, renames its ids under
 * the instance's id, merges the overrides and then adds the instance's own members. It goes on
 * into the children of the result, so nested instances expand from the outside in. PointerRemap is
 * filled along the way, and Map later leads a pointer into the expanded document back to where the
 * file wrote it.
 */
#include "engine/scene/TemplateInstances.h"

#include "engine/scene/JsonFields.h"
#include "engine/scene/ResourceLoader.h"

#include <fmt/format.h>

namespace eng {

using Json = nlohmann::ordered_json;

// The order of calls matters: Map goes from newer entries to older ones, so an outer instance must
// be recorded before the instances inside it.
void PointerRemap::Add(std::string expanded, std::string original) {
    entries_.emplace_back(std::move(expanded), std::move(original));
}

std::string PointerRemap::Map(const std::string& pointer) const {
    // An entry made later speaks in the coordinates the earlier ones produced, so the newest applies first and
    // each step may only use entries older than the one before.
    std::string p = pointer;
    // Suppose entry 0 maps /objects/0/children/2 to /objects/0/children/0, and entry 1 maps
    // /objects/0/children/2/components/1 to /objects/0/children/2/components/0. The pointer
    // /objects/0/children/2/components/1 first takes entry 1, the longer prefix, then entry 0, and
    // ends as /objects/0/children/0/components/0. The limit falls with each step, so the loop
    // ends.
    std::size_t limit = entries_.size();
    for (;;) {
        std::size_t best = limit;
        for (std::size_t i = 0; i < limit; ++i) {
            const std::string& prefix = entries_[i].first;
            if (p.size() < prefix.size() || p.compare(0, prefix.size(), prefix) != 0) continue;
            // A prefix must end at a segment boundary, or /objects/1 would also match /objects/10.
            if (p.size() != prefix.size() && p[prefix.size()] != '/') continue;
            if (best == limit || prefix.size() > entries_[best].first.size()) best = i;
        }
        if (best == limit) return p;
        p = entries_[best].second + p.substr(entries_[best].first.size());
        limit = best;
    }
}

namespace {

// Changing these would break the expansion itself: a new id would hide the target from later
// overrides, and new lists would shift the indices that recorded pointers rely on.
bool IsReservedOverride(std::string_view key) {
    return key == "id" || key == "type" || key == "children" || key == "components" || key == "template" ||
           key == "overrides";
}

class Expander {
public:
    Expander(ResourceLoader& res, const std::function<std::string(std::string_view)>& check,
             const std::function<void(std::string, std::string)>& error, PointerRemap& remap)
        : res_(res), check_(check), error_(error), remap_(remap) {}

    void ExpandArray(Json& objects, const std::string& pointer) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            Json& o = objects[i];
            if (!o.is_object()) continue; // the validator reports it
            const std::string at = pointer + "/" + std::to_string(i);
            if (o.contains("template")) ExpandInstance(o, at);
            // Looked up after the expansion, so this covers the template's own children as well as
            // those the instance appended. The recursion ends only because check_ refuses template
            // cycles.
            if (auto it = o.find("children"); it != o.end() && it->is_array()) ExpandArray(*it, at + "/children");
        }
    }

private:
    using Rename = std::function<std::string(const std::string&)>;

    /// Drops the instance members, leaving a plain object entry for the validator to judge.
    static void Strip(Json& instance) {
        instance.erase("template");
        instance.erase("overrides");
    }

    void ExpandInstance(Json& instance, const std::string& at) {
        const Json& pathValue = instance["template"];
        if (!pathValue.is_string()) {
            error_(at + "/template", "expected a template path (a string)");
            return Strip(instance);
        }
        const std::string path = pathValue.get<std::string>();
        if (std::string problem = check_(path); !problem.empty()) {
            error_(at + "/template", problem);
            return Strip(instance);
        }
        auto idIt = instance.find("id");
        if (idIt == instance.end() || !idIt->is_string() || idIt->get_ref<const std::string&>().empty())
            return Strip(instance); // the validator reports the missing id
        const std::string instanceId = idIt->get<std::string>();

        // The check above parsed and validated the file, so its shape is known to be right.
        std::string parseError;
        auto file = ParseBoundedJson(res_.LoadText(path, ".json").value_or(""), parseError);
        if (!file) {
            error_(at + "/template", fmt::format("template '{}' could not be read", path));
            return Strip(instance);
        }
        Json& roots = (*file)["objects"];
        // One instance entry is replaced by exactly one object, so a template with several
        // top-level objects has no place to go.
        if (roots.size() != 1) {
            error_(at + "/template", fmt::format("template '{}' links its objects by \"parent\"; an instance needs "
                                                 "them nested as \"children\"",
                                                 path));
            return Strip(instance);
        }
        Json root = std::move(roots[0]);
        const std::string rootId = root.value("id", std::string());
        // For an instance "door1" of a template with root "door", the id "door" becomes "door1"
        // and "hinge" becomes "door1/hinge".
        const Rename rename = [&](const std::string& id) { return id == rootId ? instanceId : instanceId + "/" + id; };
        // This must run before anything from the instance is merged: overrides and appended
        // members already use the ids of the outer file and must not be prefixed.
        Prefix(root, rename);

        // Overrides go in before the instance's own members, so they can only reach what the
        // template holds, and a member set directly on the instance wins over an override of the
        // root.
        if (auto overrides = instance.find("overrides"); overrides != instance.end())
            ApplyOverrides(root, *overrides, rename, path, at);

        for (auto it = instance.begin(); it != instance.end(); ++it) {
            const std::string& key = it.key();
            if (key == "template" || key == "overrides" || key == "id") continue;
            if ((key == "components" || key == "children") && it->is_array()) {
                Json& list = root[key];
                if (!list.is_array()) list = Json::array();
                const std::size_t first = list.size();
                for (std::size_t j = 0; j < it->size(); ++j) {
                    list.push_back((*it)[j]);
                    // If the template has two components and the instance adds one, the new one
                    // lands at index 2 but was written at index 0, so /components/2 is mapped back
                    // to /components/0.
                    remap_.Add(fmt::format("{}/{}/{}", at, key, first + j), fmt::format("{}/{}/{}", at, key, j));
                }
            } else {
                // The member keeps the same pointer in both documents. A "components" or
                // "children" value that is not an array also lands here and replaces the
                // template's list.
                root[key] = *it;
            }
        }
        root["id"] = instanceId;
        // Only now is the entry overwritten, as the loops above still read from it.
        instance = std::move(root);
    }

    void ApplyOverrides(Json& root, const Json& overrides, const Rename& rename, const std::string& path,
                        const std::string& at) {
        const std::string base = at + "/overrides";
        if (!overrides.is_object()) return error_(base, "expected an object of template ids");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            const std::string place = base + "/" + JsonPointerSegment(it.key());
            if (!it->is_object()) {
                error_(place, "expected an object of members");
                continue;
            }
            std::string where;
            // The template's ids are already renamed, so the key must be renamed too. Nested
            // instances are not expanded yet: an override can change the nested instance entry
            // itself, but not the objects its template will bring in.
            Json* target = FindById(root, rename(it.key()), "", where);
            if (target == nullptr) {
                error_(place, fmt::format("template '{}' has no object or component with id '{}'", path, it.key()));
                continue;
            }
            for (auto member = it->begin(); member != it->end(); ++member) {
                const std::string segment = "/" + JsonPointerSegment(member.key());
                if (IsReservedOverride(member.key())) {
                    error_(place + segment, fmt::format("'{}' cannot be overridden", member.key()));
                    continue;
                }
                (*target)[member.key()] = *member;
                // The value replaces the whole member; objects are not merged deeper. An override
                // of "speed" for "hinge", found at /components/1, maps that component's /speed
                // back to /overrides/hinge/speed.
                remap_.Add(at + where + segment, place + segment);
            }
        }
    }

    /// The object or component below `node` whose id is `id`, with its pointer relative to the root in `where`.
    static Json* FindById(Json& node, const std::string& id, const std::string& pointer, std::string& where) {
        if (!node.is_object()) return nullptr;
        if (auto it = node.find("id"); it != node.end() && it->is_string() && *it == id) {
            where = pointer;
            return &node;
        }
        if (auto it = node.find("components"); it != node.end() && it->is_array())
            for (std::size_t j = 0; j < it->size(); ++j) {
                Json& c = (*it)[j];
                if (auto cid = c.find("id"); c.is_object() && cid != c.end() && cid->is_string() && *cid == id) {
                    where = fmt::format("{}/components/{}", pointer, j);
                    return &c;
                }
            }
        if (auto it = node.find("children"); it != node.end() && it->is_array())
            for (std::size_t j = 0; j < it->size(); ++j)
                if (Json* found = FindById((*it)[j], id, fmt::format("{}/children/{}", pointer, j), where))
                    return found;
        return nullptr;
    }

    /// Renames the template's ids, parents and references, so that two instances never share one.
    static void Prefix(Json& node, const Rename& rename) {
        if (node.is_array()) {
            for (Json& item : node)
                Prefix(item, rename);
            return;
        }
        if (!node.is_object()) return;
        // An object whose only member is a string "ref" counts as a reference. Null references and
        // template links hold no id and pass through unchanged.
        if (node.size() == 1 && node.contains("ref") && node["ref"].is_string()) {
            node["ref"] = rename(node["ref"].get<std::string>());
            return;
        }
        for (auto it = node.begin(); it != node.end(); ++it) {
            if ((it.key() == "id" || it.key() == "parent") && it->is_string()) {
                *it = rename(it->get<std::string>());
            } else if (it.key() == "overrides" && it->is_object()) {
                // The keys of a nested instance's overrides are ids of its own template; only their values
                // speak this template's ids.
                for (auto member = it->begin(); member != it->end(); ++member)
                    Prefix(*member, rename);
            } else {
                Prefix(*it, rename);
            }
        }
    }

    // The expander keeps references only, so it must not outlive the call that made it.
    ResourceLoader& res_;
    const std::function<std::string(std::string_view)>& check_;
    const std::function<void(std::string, std::string)>& error_;
    PointerRemap& remap_;
};

} // namespace

void ExpandTemplateInstances(Json& objects, const std::string& pointer, ResourceLoader& res,
                             const std::function<std::string(std::string_view path)>& checkTemplate,
                             const std::function<void(std::string pointer, std::string message)>& error,
                             PointerRemap& remap) {
    // Anything but an array is left as it is, without an error from here.
    if (!objects.is_array()) return;
    Expander(res, checkTemplate, error, remap).ExpandArray(objects, pointer);
}

} // namespace eng
