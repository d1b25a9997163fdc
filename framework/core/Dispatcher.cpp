/*
 * Explicitly instantiates BasicDispatcher for scene object pointers in this translation unit.
 */
#include "framework/core/Dispatcher.h"

namespace Tavrin::Core {

template class BasicDispatcher<eng::SceneObject*>;

} // namespace Tavrin::Core
