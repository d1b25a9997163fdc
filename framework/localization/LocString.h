#pragma once

#include "engine/core/Fields.h"
#include "engine/core/StaticReset.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tavrin::Localization {

class DatabaseLocalization;

/// A localisable text: the text in the main language, the key of its translations (0: not translated) and
/// the letter-case rule applied to whatever text is shown. Embedded by value in the components and actions
/// that show text.
struct LocString {
    /// Letter-case rule of the shown text.
    enum class PostProcess : std::int32_t {
        None = 0,
        FirstUppercase = 1,
        TitleCase = 2,
        AllUppercase = 3,
        AllLowercase = 4
    };

    /// The text in the main language; also shown whenever no translation applies.
    std::string content;
    PostProcess postProcess = PostProcess::None;
    /// Key of the translations in the database; 0 for none.
    std::int32_t translationID = 0;

    LocString() = default;
    explicit LocString(std::string mainText) : content(std::move(mainText)) {}

    /// The text to show now: "" for an empty content; otherwise the text in the current language (which
    /// creates the localisation manager on first use), post-processed.
    std::string GetText() const;
    /// `text` with each backslash + "n" turned into a line break, then each backslash + double quote into a
    /// double quote, and then cased by `postProcess`. An empty text comes back as it is.
    std::string PostProcessContent(const std::string& text) const;

    /// The database every look-up uses (the authored asset itself, not a copy), loaded on first use; null
    /// until then. Reset with the World.
    static std::shared_ptr<DatabaseLocalization>& LocalDatabase();

    template <class V> void Fields(V& v) {
        v("content", content);
        v("postProcess", postProcess);
        v("translationID", translationID);
    }

private:
    static void ResetDatabase();
    static inline std::shared_ptr<DatabaseLocalization> LOCAL_DATABASE;
    static inline eng::StaticReset RESET{&LocString::ResetDatabase};
};

} // namespace Tavrin::Localization

template <> const eng::EnumInfo& eng::EnumOf<Tavrin::Localization::LocString::PostProcess>();
