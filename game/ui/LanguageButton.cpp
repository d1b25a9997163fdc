/*
 * Steps through the localisation database's languages in list order and shows the current one on a
 * label. Next switches the manager first and then stores the choice under LanguageName's form, the
 * text GameSettings::ApplyStored later parses. Refresh only reads the manager, so the label
 * follows its language rather than the stored name.
 */
#include "game/ui/LanguageButton.h"

#include "game/ui/GameSettings.h"

#include "framework/localization/LanguageCode.h"
#include "framework/localization/LocalizationManager.h"

#include <string_view>
#include <utility>

namespace {

using Tavrin::Localization::LanguageCode;

/// What a language calls itself; its English name where this table has none.
std::string OwnName(LanguageCode language) {
    static constexpr std::pair<LanguageCode, std::string_view> NAMES[] = {
        {LanguageCode::English, "English"},      {LanguageCode::Russian, "Русский"},
        {LanguageCode::Greek, "Ελληνικά"},       {LanguageCode::French, "Français"},
        {LanguageCode::German, "Deutsch"},       {LanguageCode::Spanish, "Español"},
        {LanguageCode::Italian, "Italiano"},     {LanguageCode::Portuguese, "Português"},
        {LanguageCode::Ukrainian, "Українська"}, {LanguageCode::Polish, "Polski"},
        {LanguageCode::Turkish, "Türkçe"},       {LanguageCode::Dutch, "Nederlands"},
    };
    for (const auto& [code, name] : NAMES)
        if (code == language) return std::string(name);
    return Tavrin::Localization::LanguageName(language);
}

} // namespace

void LanguageButton::Next() {
    auto* manager = Tavrin::Localization::LocalizationManager::Instance();
    // Without a manager or its database there is no list to step through, and nothing is stored
    // either.
    if (manager == nullptr || !manager->databaseLocalization) return;
    const auto& languages = manager->databaseLocalization->languages;
    if (languages.empty()) return;
    // Stays 0 when the current language is not in the list, so the first entry is chosen then.
    // Otherwise the step wraps round: from index 2 of three languages, (2 + 1) % 3 gives 0.
    std::size_t next = 0;
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i].language == manager->GetCurrentLanguage()) next = (i + 1) % languages.size();
    const LanguageCode chosen = languages[next].language;
    manager->ChangeLanguage(chosen);
    // After the switch, so every widget that refreshes on the write reads its text in the new language.
    GameSettings::SetLanguage(GetWorld(), Tavrin::Localization::LanguageName(chosen));
}

void LanguageButton::Refresh() {
    auto* manager = Tavrin::Localization::LocalizationManager::Instance();
    if (manager != nullptr) Show(label.Get(), OwnName(manager->GetCurrentLanguage()));
}
