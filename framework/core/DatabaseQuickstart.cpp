/*
 * Loads the quick-start settings through the shared LoadDatabase helper.
 */
#include "framework/core/DatabaseQuickstart.h"

namespace Tavrin::Core {

std::shared_ptr<DatabaseQuickstart> DatabaseQuickstart::Load() {
    return LoadDatabase<DatabaseQuickstart>(false);
}

} // namespace Tavrin::Core
