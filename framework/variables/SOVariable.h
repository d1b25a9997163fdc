#pragma once

#include "framework/variables/Variable.h"

namespace Tavrin::Variables {

/// The declaration of one global variable, as the variables database lists it. A copy is a private copy
/// of the whole declaration.
struct SOVariable {
    Variable variable;

    template <class V> void Fields(V& v) { v("variable", variable); }
};

} // namespace Tavrin::Variables
