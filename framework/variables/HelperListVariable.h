#pragma once

#include "framework/variables/Boxed.h"
#include "framework/variables/DataType.h"
#include "framework/variables/ListVariables.h"

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <string>

namespace Tavrin::Variables {

/// A list by the object that carries it: the player's, the main camera's, the invoker or one named directly.
class HelperListVariable {
public:
    enum class Target : std::int32_t { Player = 0, Camera = 1, Invoker = 2, SceneObject = 3 };

    Target targetType = Target::SceneObject;
    eng::Ref<eng::SceneObject> targetObject;

    virtual ~HelperListVariable() = default;
    HelperListVariable() = default;
    HelperListVariable(const HelperListVariable&) = default;
    HelperListVariable& operator=(const HelperListVariable&) = default;
    HelperListVariable(HelperListVariable&&) = default;
    HelperListVariable& operator=(HelperListVariable&&) = default;

    /// The ListVariables on the chosen object itself; null when the object or the component is missing.
    ListVariables* GetListVariables(eng::SceneObject* invoker) const;
    /// The list's item type; Null without a list.
    DataType GetDataType(eng::SceneObject* invoker) const;
    /// SceneObject: the target's name or "(null)"; otherwise the name of `targetType`.
    virtual std::string ToString() const;

    template <class V> void Fields(V& v) {
        v("targetType", targetType);
        v("targetObject", targetObject);
    }
};

/// An item of a list, chosen by position and index.
class HelperGetListVariable : public HelperListVariable {
public:
    ListVariables::Position select = ListVariables::Position::First;
    std::int32_t index = 0;

    /// The chosen item's value, or none when there is no such item. A missing list throws a
    /// MissingReferenceError.
    Boxed Get(eng::SceneObject* invoker) const;
    /// Pushes `value` into the list at `select` and `index`. A missing list throws a MissingReferenceError.
    void Set(const Boxed& value, eng::SceneObject* invoker) const;
    /// The object that carries the list, or null.
    eng::SceneObject* GetSceneObject(eng::SceneObject* invoker) const;
    /// "list[First]".
    std::string ToString() const override;
    std::string ToStringValue(eng::SceneObject* invoker) const;

    template <class V> void Fields(V& v) {
        HelperListVariable::Fields(v);
        v("select", select);
        v("index", index);
    }
};

} // namespace Tavrin::Variables

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Variables::HelperListVariable::Target>();
