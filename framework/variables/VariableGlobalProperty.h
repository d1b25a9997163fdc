/*
 * Limits variable access to global variables by passing reads, writes and text forms on to one
 * global helper.
 */
#pragma once

#include "framework/variables/Boxed.h"
#include "framework/variables/HelperGlobalVariable.h"

#include <string>

namespace Tavrin::Variables {

/// Designates a global variable only.
class VariableGlobalProperty {
public:
    HelperGlobalVariable globalVariable;

    // Callers have no invoker to give here, so the helper gets null, as in Set and ToStringValue.
    Boxed Get() { return globalVariable.Get(nullptr); }
    void Set(const Boxed& value) { globalVariable.Set(value, nullptr); }
    std::string GetVariableID() const { return globalVariable.name; }
    std::string ToString() const { return globalVariable.name; }
    std::string ToStringValue() { return globalVariable.ToStringValue(nullptr); }

    template <class V> void Fields(V& v) { v("globalVariable", globalVariable); }
};

} // namespace Tavrin::Variables
