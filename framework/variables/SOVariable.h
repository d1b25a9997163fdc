#pragma once

#include "framework/variables/Variable.h"

namespace Tavrin::Variables {

/// The declaration of one global variable, as the variables database lists it. A copy is a private copy
/// of the whole declaration, tags included (unlike a copy of the Variable alone).
struct SOVariable {
    Variable variable;

    SOVariable() = default;
    SOVariable(const SOVariable& other) : variable(other.variable) { variable.tags = other.variable.tags; }
    SOVariable& operator=(const SOVariable& other) {
        variable = other.variable;
        variable.tags = other.variable.tags;
        return *this;
    }
    SOVariable(SOVariable&&) noexcept = default;
    SOVariable& operator=(SOVariable&&) noexcept = default;
    ~SOVariable() = default;

    template <class V> void Fields(V& v) { v("variable", variable); }
};

} // namespace Tavrin::Variables
