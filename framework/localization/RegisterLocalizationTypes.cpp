/*
 * Makes the localisation classes and enums known to the type registry, after the types they build
 * on.
 */
#include "framework/localization/RegisterLocalizationTypes.h"

#include "framework/localization/ActionChangeLanguage.h"
#include "framework/localization/LanguageCode.h"
#include "framework/localization/LocString.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/TextLocalized.h"

#include "framework/core/IAction.h"
#include "framework/core/RegisterEventTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiTypes.h"

namespace Tavrin {

void RegisterLocalizationTypes() {
    using namespace Tavrin::Localization;
    constexpr const char* NS = "Tavrin.Localization";
    // Both calls come first because the registrations below name Core::IAction and eng::Text as
    // bases.
    RegisterEventTypes();   // the save/load manager and the action model
    eng::RegisterUiTypes(); // TextLocalized derives from Text
    eng::TypeRegistry& registry = eng::TypeRegistry::Instance();
    // The second template argument is the base the type is registered under. Here it is
    // eng::Behavior, although the class directly derives from Singleton and IGameSave.
    registry.Register<LocalizationManager, eng::Behavior>("LocalizationManager", NS);
    registry.Register<TextLocalized, eng::Text>("TextLocalized", NS);
    registry.Register<ActionChangeLanguage, Core::IAction>("ActionChangeLanguage", NS);
    registry.AddEnum(eng::EnumOf<LanguageCode>());
    registry.AddEnum(eng::EnumOf<LocString::PostProcess>());
}

} // namespace Tavrin
