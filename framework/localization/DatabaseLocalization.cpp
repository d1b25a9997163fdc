/*
 * Answers text look-ups from a two-level hash table, key first and language second, filled from
 * the authored list on the first request. A look-up that finds no translation falls back to the
 * text's own content, so the caller still has something to show.
 */
#include "framework/localization/DatabaseLocalization.h"

#include "framework/localization/LocString.h"

#include "engine/core/World.h"

#include <fmt/format.h>

namespace Tavrin::Localization {

namespace {

// Without a current World the message is dropped and the look-up carries on.
void Warn(std::string_view text) {
    if (eng::World* world = eng::World::Current()) world->GetLog().Warning(text);
}

void Fail(std::string_view text) {
    if (eng::World* world = eng::World::Current()) world->GetLog().Error(text);
}

} // namespace

std::shared_ptr<DatabaseLocalization> DatabaseLocalization::Load() {
    return LoadDatabase<DatabaseLocalization>(false);
}

LanguageCode DatabaseLocalization::GetMainLanguage() const {
    return languages.empty() ? LanguageCode::Unknown : languages.front().language;
}

void DatabaseLocalization::BuildContent() {
    // Emplacing before the loop marks the table as built even when a duplicate ends the loop
    // early, so the error isn't logged again by later look-ups.
    content_.emplace();
    for (const TranslationStrings& entry : translationList) {
        auto [texts, added] = content_->try_emplace(entry.key);
        if (!added) {
            contentBroken_ = true;
            Fail(fmt::format("{}: translationList: the key {} is listed twice; no text is translated",
                             path.empty() ? std::string(ASSET_TYPE) : path, entry.key));
            return;
        }
        for (const TranslationContent& translation : entry.content) {
            // try_emplace keeps an existing entry and reports false, so French listed twice under
            // key 12 ends the build here.
            if (!texts->second.try_emplace(static_cast<std::int32_t>(translation.language), translation.text).second) {
                contentBroken_ = true;
                Fail(fmt::format("{}: translationList: the key {} has {} twice; no text is translated",
                                 path.empty() ? std::string(ASSET_TYPE) : path, entry.key,
                                 LanguageName(translation.language)));
                return;
            }
        }
    }
}

std::string DatabaseLocalization::GetText(const LocString& locString, LanguageCode language) {
    if (!content_) BuildContent();
    if (locString.translationID == 0) return locString.content;
    // Resolved before the comparison below, so Unknown takes the main-language path. With no
    // languages listed both sides are Unknown, and the content is returned as well.
    if (language == LanguageCode::Unknown) language = GetMainLanguage();
    // The main language's text is the content itself; the table is never asked for it.
    if (language == GetMainLanguage()) return locString.content;
    // A duplicate ends the build part-way, leaving only the entries read before it; the flag keeps
    // that partial table from being used.
    if (contentBroken_) return locString.content;
    const auto entry = content_->find(locString.translationID);
    if (entry == content_->end()) {
        Warn(fmt::format("Can't find localization key {0}", locString.translationID));
        return locString.content;
    }
    const auto text = entry->second.find(static_cast<std::int32_t>(language));
    if (text == entry->second.end()) {
        Warn(fmt::format("Can't find localization language {0} for key {1}", LanguageName(language),
                         locString.translationID));
        return locString.content;
    }
    return text->second;
}

} // namespace Tavrin::Localization
