#pragma once

#include "framework/localization/DatabaseLocalization.h"
#include "framework/localization/LanguageCode.h"

#include "framework/core/IGameSave.h"
#include "framework/core/Singleton.h"

#include "engine/core/Event.h"

#include <any>
#include <memory>
#include <string>
#include <typeinfo>

namespace Tavrin::Localization {

/// Holds the language texts are shown in, switches it for scripts and tells the texts that follow it. Kept
/// across scene loads; saved as "localization" (the record is a bare LanguageCode).
class LocalizationManager : public Core::Singleton<LocalizationManager>, public Core::IGameSave {
public:
    /// A private copy of the database: the languages available and the main one.
    std::shared_ptr<DatabaseLocalization> databaseLocalization;
    /// The language texts are shown in.
    LanguageCode currentLanguage = LanguageCode::Unknown;
    /// Run after every accepted language change, in the order added. Add returns the id that removes one
    /// registration again.
    eng::Event<> onChangeLanguage;

    LanguageCode GetCurrentLanguage() const { return currentLanguage; }
    /// Switches to `language` when the database lists it, then runs onChangeLanguage (also when it is the
    /// current one already); otherwise logs "Language {0} not available" and changes nothing.
    void ChangeLanguage(LanguageCode language);

    /// Copies the database, starts in its main language and registers with the save/load manager.
    void OnCreate() override;

    std::string GetUniqueName() override { return "localization"; }
    const Core::SaveRecordType& GetSaveDataType() override { return Core::SaveRecordType::Of<LanguageCode>(); }
    /// The current language, boxed.
    std::any GetSaveData() override { return currentLanguage; }
    /// Back to the main language, without telling the texts.
    void ResetData() override;
    /// Takes a boxed LanguageCode, without telling the texts (they follow at their next refresh). Any other
    /// record throws std::bad_any_cast: a failure of the load.
    void OnLoad(const std::any& generic) override;
};

} // namespace Tavrin::Localization
