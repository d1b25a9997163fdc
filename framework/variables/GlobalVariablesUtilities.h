#pragma once

#include "framework/variables/Variable.h"

#include <string_view>

namespace Tavrin::Variables {

/// Shortcuts to the global store.
class GlobalVariablesUtilities {
public:
    /// The global variable of that name on the shared store, or null (also without a World).
    static Variable* Get(std::string_view name);
};

} // namespace Tavrin::Variables
