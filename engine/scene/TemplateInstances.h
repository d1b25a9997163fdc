#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class ResourceLoader;

/// Maps JSON pointers of an expanded document back to the places of the file that wrote them.
class PointerRemap {
public:
    /// Pointers at or below `expanded` came from `original`.
    void Add(std::string expanded, std::string original);
    /// `pointer` with its longest recorded prefix replaced; unchanged when none applies.
    std::string Map(const std::string& pointer) const;

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

/// Replaces every object entry of `objects` (and of the children below) that names a `template` by a copy of
/// that template's root: its ids and references prefixed with the instance's id and "/" (the root takes the
/// instance's id itself), the instance's other object members (name, position, ...) set on the root, its
/// `components` and `children` appended, and its `overrides` ({INNER_ID: {MEMBER: VALUE}}) merged into the
/// template's object or component of that id. Templates inside templates expand the same way.
///
/// `checkTemplate` validates a template path and returns why it cannot be used ("" when it can); it also
/// refuses cycles. Faults of the instance entries go to `error(pointer, message)`; `remap` learns where the
/// merged and appended members came from, so later errors name the file's own places.
void ExpandTemplateInstances(nlohmann::ordered_json& objects, const std::string& pointer, ResourceLoader& res,
                             const std::function<std::string(std::string_view path)>& checkTemplate,
                             const std::function<void(std::string pointer, std::string message)>& error,
                             PointerRemap& remap);

} // namespace eng
