/*
 * Loads the feedback settings through the shared LoadDatabase helper.
 */
#include "framework/core/DatabaseFeedback.h"

namespace Tavrin::Core {

std::shared_ptr<DatabaseFeedback> DatabaseFeedback::Load() {
    return LoadDatabase<DatabaseFeedback>(false);
}

} // namespace Tavrin::Core
