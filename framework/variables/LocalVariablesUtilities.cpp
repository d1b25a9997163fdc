/*
 * Finds a local variable by name or slash-separated path, asking the gathered components in turn
 * and following scene object values from one path part to the next.
 */
#include "framework/variables/LocalVariablesUtilities.h"

#include "framework/variables/LocalVariables.h"

#include "engine/core/SceneObject.h"

namespace Tavrin::Variables {

std::vector<LocalVariables*> LocalVariablesUtilities::GatherLocals(const eng::SceneObject* target, bool inChildren) {
    if (target == nullptr) return {};
    return inChildren ? target->GetComponentsInChildren<LocalVariables>() : target->GetComponents<LocalVariables>();
}

Variable* LocalVariablesUtilities::GetSingle(const eng::SceneObject* target, std::string_view name, bool inChildren) {
    if (target == nullptr || name.empty()) return nullptr;
    // Get builds a component's copies on first use, so a lookup can throw a MissingReferenceError
    // for an empty declaration slot on a component it passes before finding a match.
    for (LocalVariables* locals : GatherLocals(target, inChildren))
        if (Variable* found = locals->Get(name)) return found;
    return nullptr;
}

Variable* LocalVariablesUtilities::Get(const eng::SceneObject* target, std::string_view name, bool inChildren) {
    if (target == nullptr || name.empty()) return nullptr;
    std::size_t slash = name.find(SLASH);
    if (slash == std::string_view::npos) return GetSingle(target, name, inChildren);
    Variable* v = GetSingle(target, name.substr(0, slash), inChildren);
    while (v != nullptr && slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
        slash = name.find(SLASH);
        const std::string_view part = name.substr(0, slash);
        const Boxed value = v->Get();
        // For weapon/ammo/x with a numeric ammo, the last round leaves `v` at ammo and that is the
        // result. A null scene object makes GetSingle return null, which ends the loop.
        if (value.Is<eng::Ref<eng::SceneObject>>())
            v = GetSingle(value.As<eng::Ref<eng::SceneObject>>().Get(), part, inChildren);
    }
    return v;
}

} // namespace Tavrin::Variables
