#pragma once

#include "framework/localization/LanguageCode.h"

#include "framework/core/IAction.h"

namespace Tavrin::Localization {

/// Switches the shown language (LocalizationManager::ChangeLanguage) and goes on at once.
class ActionChangeLanguage : public Core::IAction {
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    LanguageCode language = LanguageCode::Afrikaans;

    bool InstantExecute(eng::SceneObject* target, Core::ActionArray& actions, int index) override;

    template <class V> void Fields(V& v) { v("language", language); }
};

} // namespace Tavrin::Localization
