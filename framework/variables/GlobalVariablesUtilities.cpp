/*
 * Looks up a global variable on the shared manager, and gives null when there is no manager to
 * ask.
 */
#include "framework/variables/GlobalVariablesUtilities.h"

#include "framework/variables/GlobalVariablesManager.h"

namespace Tavrin::Variables {

Variable* GlobalVariablesUtilities::Get(std::string_view name) {
    GlobalVariablesManager* manager = GlobalVariablesManager::Instance();
    return manager != nullptr ? manager->Get(name) : nullptr;
}

} // namespace Tavrin::Variables
