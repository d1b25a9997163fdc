/*
 * Executes the trigger from the first-frame hook, passing no target.
 */
#include "framework/scripting/IgniterStart.h"

namespace Tavrin::Core {

void IgniterStart::OnFirstFrame() {
    ExecuteTrigger();
}

} // namespace Tavrin::Core
