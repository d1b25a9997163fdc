#pragma once

#include "framework/variables/SOVariable.h"

#include <vector>

namespace Tavrin::Variables {

/// The declared global variables, in declaration order (for a repeated name the first one counts).
struct GlobalVariables {
    std::vector<SOVariable> references;

    template <class V> void Fields(V& v) { v("references", references); }
};

} // namespace Tavrin::Variables
