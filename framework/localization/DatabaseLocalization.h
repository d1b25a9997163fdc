#pragma once

#include "framework/localization/LanguageCode.h"

#include "framework/core/IDatabase.h"

#include "engine/core/Fields.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tavrin::Localization {

struct LocString;

/// The translations of the localisable texts, read from content/res/Tavrin/Databases/DatabaseLocalization.json.
/// The first of `languages` is the main language, the one every LocString's content is written in.
class DatabaseLocalization : public Core::IDatabase {
public:
    static constexpr std::string_view ASSET_TYPE = "DatabaseLocalization";

    /// A language the texts are available in.
    struct TranslationLanguage {
        LanguageCode language = LanguageCode::English;
        /// Written by the editor; not read at run time.
        std::string updateDate;

        template <class V> void Fields(V& v) {
            v("language", language);
            v("updateDate", updateDate);
        }
    };

    /// One text of one translation.
    struct TranslationContent {
        LanguageCode language = LanguageCode::English;
        std::string text;

        template <class V> void Fields(V& v) {
            v("language", language);
            v("text", text);
        }
    };

    /// The translations of one text, under the key its LocStrings name as their translationID.
    struct TranslationStrings {
        std::int32_t key = 0;
        /// The editor's note of what the text is; not read at run time.
        std::string placeholder;
        std::vector<TranslationContent> content;

        TranslationStrings() = default;
        explicit TranslationStrings(std::int32_t textKey) : key(textKey) {}

        template <class V> void Fields(V& v) {
            v("key", key);
            v("placeholder", placeholder);
            v("content", content);
        }
    };

    std::vector<TranslationLanguage> languages;
    std::vector<TranslationStrings> translationList;

    /// `LoadDatabase<DatabaseLocalization>()`: the asset, or a new empty one when there is none.
    static std::shared_ptr<DatabaseLocalization> Load();

    /// The first language listed; Unknown when none is.
    LanguageCode GetMainLanguage() const;
    /// The raw text of `locString` in `language` (Unknown: the main language), before any post-processing: its
    /// content when it is not translated (id 0) or for the main language, else the stored translation. A
    /// missing key or language logs a warning and gives the content. The look-up table is built from
    /// `translationList` on the first call and never rebuilt.
    std::string GetText(const LocString& locString, LanguageCode language = LanguageCode::Unknown);

    void VisitFields(eng::FieldVisitor& v) override { Fields(v); }
    template <class V> void Fields(V& v) {
        v("languages", languages);
        v("translationList", translationList);
    }

private:
    using Texts = std::unordered_map<std::int32_t, std::string>;
    /// Builds `content_` once; a duplicate key or language leaves it unusable (logged once).
    void BuildContent();

    /// Key → language → text; none until the first look-up.
    std::optional<std::unordered_map<std::int32_t, Texts>> content_;
    bool contentBroken_ = false;
};

} // namespace Tavrin::Localization
