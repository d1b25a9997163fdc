#include "framework/variables/RegisterVariablesTypes.h"

#include "framework/variables/DataType.h"
#include "framework/variables/GlobalVariablesManager.h"

#include "framework/core/RegisterEventTypes.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void RegisterVariablesTypes() {
    using namespace Tavrin::Variables;
    RegisterEventTypes();
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    registry.Register<GlobalVariablesManager, eng::Behavior>("GlobalVariablesManager", "Tavrin.Variables");
    registry.AddEnum(eng::EnumOf<DataType>());
}

} // namespace Tavrin
