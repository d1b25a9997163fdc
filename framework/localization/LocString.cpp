/*
 * Turns a stored text into the one to show: the database picks the translation for the manager's
 * current language, then escape sequences are resolved and letter case is applied. The database
 * pointer is static, so all texts share one look-up table until the reset drops it.
 */
#include "framework/localization/LocString.h"

#include "framework/localization/DatabaseLocalization.h"
#include "framework/localization/LocalizationManager.h"
#include "framework/localization/TextCasing.h"

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Localization::LocString::PostProcess>() {
    static const EnumInfo info{
        "LocString.PostProcess",
        {{"None", 0}, {"FirstUppercase", 1}, {"TitleCase", 2}, {"AllUppercase", 3}, {"AllLowercase", 4}}};
    return info;
}

namespace Tavrin::Localization {

namespace {

// The search resumes after the inserted text, so a replacement containing `from` isn't replaced
// again. `from` must not be empty, since an empty search matches at every position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::shared_ptr<DatabaseLocalization>& LocString::LocalDatabase() {
    (void)&RESET;
    return LOCAL_DATABASE;
}

void LocString::ResetDatabase() {
    LOCAL_DATABASE.reset();
}

std::string LocString::GetText() const {
    if (content.empty()) return {};
    std::shared_ptr<DatabaseLocalization>& database = LocalDatabase();
    if (!database) database = DatabaseLocalization::Load();
    const LocalizationManager* manager = LocalizationManager::Instance();
    const LanguageCode language = manager != nullptr ? manager->currentLanguage : LanguageCode::Unknown;
    return PostProcessContent(database->GetText(*this, language));
}

std::string LocString::PostProcessContent(const std::string& text) const {
    if (text.empty()) return text;
    std::string out = text;
    // Escapes are resolved before casing: upper-casing first would turn backslash + "n" into
    // backslash + "N", which this replacement wouldn't match.
    ReplaceAll(out, "\\n", "\n");
    ReplaceAll(out, "\\\"", "\"");
    switch (postProcess) {
    case PostProcess::FirstUppercase:
        return FirstUppercase(out);
    case PostProcess::TitleCase:
        return TitleCase(out);
    case PostProcess::AllUppercase:
        return UpperCase(out);
    case PostProcess::AllLowercase:
        return LowerCase(out);
    case PostProcess::None:
        break;
    }
    return out;
}

} // namespace Tavrin::Localization
