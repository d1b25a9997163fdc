/*
 * Enters the variable components in the shared type registry, each with its base type, and then
 * the enums that variables, properties and helpers use. Event and UI types are registered first
 * because components here derive from them or build on them. Within the list, a base that is
 * itself registered here comes before the types derived from it.
 */
#include "framework/variables/RegisterVariablesTypes.h"

#include "framework/variables/BaseProperty.h"
#include "framework/variables/DataType.h"
#include "framework/variables/GlobalID.h"
#include "framework/variables/GlobalVariablesManager.h"
#include "framework/variables/HelperListVariable.h"
#include "framework/variables/HelperLocalVariable.h"
#include "framework/variables/ListVariables.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/MBVariable.h"
#include "framework/variables/TextVariable.h"
#include "framework/variables/VariableProperty.h"

#include "framework/core/RegisterEventTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiTypes.h"

namespace Tavrin {

void RegisterVariablesTypes() {
    using namespace Tavrin::Variables;
    constexpr const char* NS = "Tavrin.Variables";
    RegisterEventTypes();
    eng::RegisterUiTypes(); // TextVariable derives from Text
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    registry.Register<GlobalVariablesManager, eng::Behavior>("GlobalVariablesManager", NS);
    registry.Register<MBVariable, eng::Component>(MBVariable::TYPE_NAME, NS);
    // These three lines form a chain: GlobalID is the base of LocalVariables, which is the base of
    // ListVariables. Keep them in this order, so that each base is already registered when its
    // derived type names it.
    registry.Register<GlobalID, eng::Behavior>("GlobalID", NS);
    registry.Register<LocalVariables, GlobalID>(LocalVariables::TYPE_NAME, NS);
    registry.Register<ListVariables, LocalVariables>(ListVariables::TYPE_NAME, NS);
    registry.Register<TextVariable, eng::Text>(TextVariable::TYPE_NAME, NS);
    registry.AddEnum(eng::EnumOf<DataType>());
    registry.AddEnum(eng::EnumOf<ListVariables::Position>());
    registry.AddEnum(eng::EnumOf<PropertyOption>());
    registry.AddEnum(eng::EnumOf<HelperLocalVariable::Target>());
    registry.AddEnum(eng::EnumOf<HelperListVariable::Target>());
    registry.AddEnum(eng::EnumOf<VariableProperty::GetVarType>());
}

} // namespace Tavrin
