#pragma once

#include "framework/variables/Variable.h"

#include <string_view>
#include <vector>

namespace eng {
class SceneObject;
}

namespace Tavrin::Variables {

class LocalVariables;

/// How local variables are found on scene objects.
class LocalVariablesUtilities {
public:
    static constexpr std::string_view SLASH = "/";

    /// The variable `name` on `target` (and its active descendants with `inChildren`). A name with "/" is a
    /// path: weapon/ammo reads ammo on the scene object that the variable weapon holds; a part whose variable
    /// holds no scene object is skipped. Null when `target` is null, `name` empty or nothing matches.
    static Variable* Get(const eng::SceneObject* target, std::string_view name, bool inChildren);
    /// The first variable of that name among GatherLocals(target, inChildren), in their order.
    static Variable* GetSingle(const eng::SceneObject* target, std::string_view name, bool inChildren);
    /// The LocalVariables components (lists among them) of `target`, or of `target` and its active descendants
    /// depth first with `inChildren`.
    static std::vector<LocalVariables*> GatherLocals(const eng::SceneObject* target, bool inChildren);
};

} // namespace Tavrin::Variables
