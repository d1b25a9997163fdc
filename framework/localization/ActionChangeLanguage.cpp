/*
 * Passes the chosen language to the manager and reports itself finished in the same call, even
 * when the manager turns the language down.
 */
#include "framework/localization/ActionChangeLanguage.h"

#include "framework/localization/LocalizationManager.h"

namespace Tavrin::Localization {

bool ActionChangeLanguage::InstantExecute(eng::SceneObject*, Core::ActionArray&, int) {
    if (LocalizationManager* manager = LocalizationManager::Instance()) manager->ChangeLanguage(language);
    return true;
}

} // namespace Tavrin::Localization
