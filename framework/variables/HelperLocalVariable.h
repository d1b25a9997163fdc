#pragma once

#include "framework/variables/BaseHelperVariable.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <string>

namespace Tavrin::Variables {

/// A local variable by name on an object: the player's, the invoker or one named directly. The variable is
/// looked for on that object and its active descendants.
class HelperLocalVariable final : public BaseHelperVariable {
public:
    /// Whose object carries the variable.
    enum class Target : std::int32_t { Player = 0, Invoker = 1, SceneObject = 2, SceneObjectPath = 3 };

    std::string name;
    Target targetType = Target::SceneObject;
    eng::Ref<eng::SceneObject> targetObject;

    /// Player: the player's object (none without a player hook); Invoker: `invoker`; SceneObject and
    /// SceneObjectPath: `targetObject`.
    eng::SceneObject* GetSceneObject(eng::SceneObject* invoker) const;

    Boxed Get(eng::SceneObject* invoker) override;
    /// VariablesManager::SetLocal on the object, descendants searched.
    void Set(const Boxed& value, eng::SceneObject* invoker) override;
    std::string ToStringValue(eng::SceneObject* invoker) override;
    DataType GetDataType(eng::SceneObject* invoker) override;
    std::string ToString() const { return name; }

    template <class V> void Fields(V& v) {
        v("allowTypesMask", allowTypesMask);
        v("name", name);
        v("targetType", targetType);
        v("targetObject", targetObject);
    }
};

} // namespace Tavrin::Variables

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::HelperLocalVariable::Target>();
