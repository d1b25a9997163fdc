#include "framework/variables/DatabaseVariables.h"

namespace Tavrin::Variables {

std::shared_ptr<DatabaseVariables> DatabaseVariables::Load() {
    return LoadDatabase<DatabaseVariables>(false);
}

} // namespace Tavrin::Variables
