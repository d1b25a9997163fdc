/*
 * Holds the current language, which starts as the database's main one and later changes by
 * request, by reset or by a loaded save. Only a request is checked against the listed languages
 * and announced through the event.
 */
#include "framework/localization/LocalizationManager.h"

#include "framework/core/IDatabase.h"
#include "framework/core/SaveLoadManager.h"

#include <fmt/format.h>

namespace Tavrin::Localization {

void LocalizationManager::OnCreate() {
    Singleton::OnCreate();
    databaseLocalization = Core::IDatabase::LoadDatabaseCopy<DatabaseLocalization>();
    // Set before registering with the save manager, so this default can't overwrite a language
    // restored during registration.
    currentLanguage = databaseLocalization->GetMainLanguage();
    if (Core::SaveLoadManager* saves = Core::SaveLoadManager::Instance())
        saves->Initialize(this, static_cast<std::int32_t>(Core::SaveLoadManager::Priority::Normal), false);
}

void LocalizationManager::ChangeLanguage(LanguageCode language) {
    if (databaseLocalization) {
        for (const DatabaseLocalization::TranslationLanguage& entry : databaseLocalization->languages) {
            if (entry.language != language) continue;
            // Assigned before the event runs, because listeners such as TextLocalized read
            // currentLanguage while they refresh.
            currentLanguage = language;
            onChangeLanguage.Invoke();
            return;
        }
    }
    GetWorld().GetLog().Warning(fmt::format("Language {0} not available", LanguageName(language)));
}

void LocalizationManager::ResetData() {
    currentLanguage = databaseLocalization ? databaseLocalization->GetMainLanguage() : LanguageCode::Unknown;
}

void LocalizationManager::OnLoad(const std::any& generic) {
    currentLanguage = std::any_cast<LanguageCode>(generic);
}

} // namespace Tavrin::Localization
