#pragma once

#include "framework/variables/BaseHelperVariable.h"

#include <string>

namespace Tavrin::Variables {

/// A global variable by name.
class HelperGlobalVariable final : public BaseHelperVariable {
public:
    /// The variable's name; empty names none.
    std::string name;

    /// VariablesManager::GetGlobal(name).
    Boxed Get(eng::SceneObject* invoker) override;
    /// As VariablesManager::SetGlobal(name, value).
    void Set(const Boxed& value, eng::SceneObject* invoker) override;
    std::string ToStringValue(eng::SceneObject* invoker) override;
    DataType GetDataType(eng::SceneObject* invoker) override;
    /// The name.
    std::string ToString() const { return name; }

    template <class V> void Fields(V& v) {
        v("allowTypesMask", allowTypesMask);
        v("name", name);
    }
};

} // namespace Tavrin::Variables
