#pragma once

#include "framework/variables/Boxed.h"
#include "framework/variables/DataType.h"
#include "framework/variables/HelperGlobalVariable.h"
#include "framework/variables/HelperListVariable.h"
#include "framework/variables/HelperLocalVariable.h"
#include "framework/variables/Variable.h"

#include "engine/core/Fields.h"

#include <cstdint>
#include <string>

namespace Tavrin::Variables {

/// Designates one variable of any type, global, local or a list item, for an action to read and write.
class VariableProperty {
public:
    enum class GetVarType : std::int32_t { GlobalVariable = 0, LocalVariable = 1, ListVariable = 2 };

    GetVarType variableType = GetVarType::GlobalVariable;
    HelperGlobalVariable global;
    HelperLocalVariable local;
    HelperGetListVariable list;

    VariableProperty() = default;
    /// Takes `type` when it is 0, 1 or 2; otherwise the default stays.
    explicit VariableProperty(Variable::VarType type);
    explicit VariableProperty(GetVarType type);

    /// The variable's value for `invoker`, or none.
    Boxed Get(eng::SceneObject* invoker = nullptr);
    /// Writes through the helper of `variableType` (a list item is pushed).
    void Set(const Boxed& value, eng::SceneObject* invoker = nullptr);

    /// The global or local helper's name; for a list the name of its `select` ("First"); "" otherwise.
    std::string GetVariableID() const;
    Variable::VarType GetVariableType() const;

    /// The object the local helper resolves for `invoker`.
    eng::SceneObject* GetLocalVariableSceneObject(eng::SceneObject* invoker) const;
    /// The legacy form: warns in the log, then resolves with no invoker.
    eng::SceneObject* GetLocalVariableSceneObject() const;
    /// The object that carries the list helper's list for `invoker`, or none.
    eng::SceneObject* GetListVariableSceneObject(eng::SceneObject* invoker) const;
    /// The legacy form: warns in the log, then resolves with no invoker.
    eng::SceneObject* GetListVariableSceneObject() const;

    /// The designated variable's type (a list's item type); Null when missing.
    DataType GetVariableDataType(eng::SceneObject* invoker);

    /// The global or local name, or "list[First]"; "(unknown)" when that is empty.
    std::string ToString() const;
    /// The value's text form, "null" when the variable is missing, "unknown" for an unknown `variableType`.
    std::string ToStringValue(eng::SceneObject* invoker);

    template <class V> void Fields(V& v) {
        v("variableType", variableType);
        v("global", global);
        v("local", local);
        v("list", list);
    }
};

} // namespace Tavrin::Variables

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::VariableProperty::GetVarType>();
