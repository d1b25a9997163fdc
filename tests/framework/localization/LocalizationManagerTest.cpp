/*
 * Checks how the current language is chosen, changed, saved and used to look up texts. The
 * database comes through the World's resource loader, so each fixture picks its resource root in
 * its constructor, before Manager() is first called. ChangeLanguage() accepts only listed
 * languages and then raises onChangeLanguage, while OnLoad() and ResetData() set the language
 * silently. LocString::GetText() follows the current language: the main one shows the content
 * itself, another is looked up by id and falls back to the content with a warning. The shipped
 * database is checked directly, without the manager.
 */
#include "tests/framework/localization/LocalizationFixture.h"

#include "framework/localization/ActionChangeLanguage.h"
#include "framework/localization/DatabaseLocalization.h"
#include "framework/localization/LanguageCode.h"
#include "framework/localization/LocString.h"

#include "framework/core/SaveLoadManager.h"

#include <gmock/gmock.h>

#include <any>
#include <string>

namespace {

using Tavrin::Localization::ActionChangeLanguage;
using Tavrin::Localization::DatabaseLocalization;
using Tavrin::Localization::LanguageCode;
using Tavrin::Localization::LanguageName;
using Tavrin::Localization::LocString;

// An id of 0 marks a text as untranslated: its content is shown in any language and no warning is
// logged.
LocString Text(const char* content, std::int32_t id) {
    LocString s(content);
    s.translationID = id;
    return s;
}

class LocalizationManagerTest : public test::LocalizationFixture {};

TEST_F(LocalizationManagerTest, StartsInTheMainLanguageAndTakesPartInTheSaves) {
    // Asking for the manager comes first, because the storage checked below must already hold its
    // entry.
    auto& m = Manager();
    EXPECT_EQ(m.GetCurrentLanguage(), LanguageCode::English);
    EXPECT_EQ(m.Object().Name(), "Tavrin.Localization.LocalizationManager(singleton)");
    EXPECT_EQ(m.Object().GetScene(), &W().KeptScene());
    const auto& saved = Tavrin::Core::SaveLoadManager::Instance()->GetStorage();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].target->GetUniqueName(), "localization");
    // This must be the type that GetSaveData() puts into its std::any and OnLoad() takes out,
    // since any_cast accepts no other.
    EXPECT_EQ(m.GetSaveDataType().Type(), typeid(LanguageCode));
}

TEST_F(LocalizationManagerTest, TheLanguageValuesKeepTheirNumbersAndNames) {
    const eng::EnumInfo& info = eng::EnumOf<LanguageCode>();
    // The values must run from 0 to 42 without gaps and in listed order. A language inserted or
    // moved shifts the numbers after it and fails here.
    ASSERT_EQ(info.values.size(), 43u);
    for (std::int64_t i = 0; i < 43; ++i)
        EXPECT_EQ(info.values[static_cast<std::size_t>(i)].second, i);
    EXPECT_EQ(LanguageName(LanguageCode::Afrikaans), "Afrikaans");
    EXPECT_EQ(LanguageName(LanguageCode::French), "French");
    EXPECT_EQ(LanguageName(LanguageCode::SerboCroatian), "SerboCroatian");
    EXPECT_EQ(LanguageName(LanguageCode::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(LanguageName(LanguageCode::Unknown), "Unknown");
    // A number outside the enum has no name and comes back as its digits.
    EXPECT_EQ(LanguageName(static_cast<LanguageCode>(77)), "77");
}

struct LookUp {
    const char* name;
    LanguageCode language;
    const char* content;
    std::int32_t id;
    const char* shown;
    const char* warning; // "" for none
};

// gtest finds this overload by the argument's type and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const LookUp& row, std::ostream* os) {
    *os << row.name;
}

// Id 99 is not in the database, yet in English it gives no warning, because the main language
// returns the content before any look-up. In Russian the same id gives the content plus the
// missing-key warning.
const LookUp LOOKUPS[] = {
    {"UntranslatedInAnyLanguage", LanguageCode::Russian, "Plain", 0, "Plain", ""},
    {"MainLanguageIsTheContent", LanguageCode::English, "Hello, world", 1, "Hello, world", ""},
    {"MainLanguageNeverAsksTheDatabase", LanguageCode::English, "Lost", 99, "Lost", ""},
    {"Russian", LanguageCode::Russian, "Hello, world", 1, "привет, мир", ""},
    {"Greek", LanguageCode::Greek, "Hello, world", 1, "γεια σου κόσμε", ""},
    {"MissingLanguage", LanguageCode::Greek, "Only Russian", 2, "Only Russian",
     "Can't find localization language Greek for key 2"},
    {"MissingKey", LanguageCode::Russian, "Lost", 99, "Lost", "Can't find localization key 99"},
    {"TranslationEscapes", LanguageCode::Russian, "Two lines", 3, "строка\nвторая \"да\"", ""},
    {"EmptyContentEvenWhenTranslated", LanguageCode::Russian, "", 1, "", ""},
};

class LocalizationLookUpTest : public LocalizationManagerTest, public ::testing::WithParamInterface<LookUp> {};

TEST_P(LocalizationLookUpTest, ShowsTheTextOfTheCurrentLanguage) {
    const LookUp& row = GetParam();
    // The rows use only languages listed in the "three" fixture; a refused change would log a
    // warning of its own and upset the counts below.
    Manager().ChangeLanguage(row.language);
    const LocString text = Text(row.content, row.id);
    EXPECT_EQ(text.GetText(), row.shown);
    // The second look-up shows that a missing translation is not remembered: the warning comes
    // again, hence the count of 2.
    EXPECT_EQ(text.GetText(), row.shown);
    if (*row.warning == '\0') {
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
    } else {
        ASSERT_EQ(log.Count(eng::LogLevel::Warning), 2) << "at every look-up";
        EXPECT_EQ(log.Entries()[0].text, row.warning);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LocalizationLookUpTest, ::testing::ValuesIn(LOOKUPS),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LocalizationManagerTest, UnlistedLanguagesAreRefusedWithAWarningAndListedOnesTellTheTexts) {
    auto& m = Manager();
    int told = 0;
    m.onChangeLanguage.Add([&told] { ++told; });
    // French is a valid enum value but not in this database, so it is refused just like Unknown:
    // the language stays and no listener is called.
    m.ChangeLanguage(LanguageCode::French);
    m.ChangeLanguage(LanguageCode::Unknown);
    EXPECT_EQ(m.GetCurrentLanguage(), LanguageCode::English);
    EXPECT_EQ(told, 0);
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].text, "Language French not available");
    EXPECT_EQ(log.Entries()[0].level, eng::LogLevel::Warning);
    EXPECT_EQ(log.Entries()[1].text, "Language Unknown not available");

    m.ChangeLanguage(LanguageCode::Greek);
    m.ChangeLanguage(LanguageCode::Greek);
    EXPECT_EQ(told, 2) << "the same language again tells them again";
    m.ChangeLanguage(LanguageCode::English);
    EXPECT_EQ(m.GetCurrentLanguage(), LanguageCode::English) << "the main language is listed too";

    auto& object = W().CreateObject("Script");
    auto& action = object.AddComponent<ActionChangeLanguage>();
    action.language = LanguageCode::Russian;
    Tavrin::Core::ActionArray list;
    // The action needs no caller and no filled list: it changes the language at once and returns
    // true.
    EXPECT_TRUE(action.InstantExecute(nullptr, list, 0));
    EXPECT_EQ(m.GetCurrentLanguage(), LanguageCode::Russian);
}

TEST_F(LocalizationManagerTest, ALoadChangesTheLanguageWithoutTellingTheTexts) {
    auto& m = Manager();
    int told = 0;
    m.onChangeLanguage.Add([&told] { ++told; });
    EXPECT_EQ(std::any_cast<LanguageCode>(m.GetSaveData()), LanguageCode::English);
    // Loading bypasses the listeners, so told stays 0 here and through the reset; a text already
    // on display is not told to refresh.
    m.OnLoad(std::any(LanguageCode::Greek));
    EXPECT_EQ(m.GetCurrentLanguage(), LanguageCode::Greek);
    EXPECT_EQ(Text("Hello, world", 1).GetText(), "γεια σου κόσμε") << "texts asked for afterwards";
    m.ResetData();
    EXPECT_EQ(m.GetCurrentLanguage(), LanguageCode::English);
    EXPECT_EQ(told, 0);
    // The std::any holds a string where a LanguageCode is expected, so any_cast throws and
    // OnLoad() lets the exception out.
    EXPECT_THROW(m.OnLoad(std::any(std::string("Greek"))), std::bad_any_cast) << "another record fails the load";
}

class LocalizationWithoutDatabaseTest : public test::LocalizationFixture {
protected:
    LocalizationWithoutDatabaseTest() : LocalizationFixture("none") {}
};

TEST_F(LocalizationWithoutDatabaseTest, NothingIsTranslatedAndEveryChangeIsRefused) {
    auto& m = Manager();
    EXPECT_EQ(m.GetCurrentLanguage(), LanguageCode::Unknown);
    // Without a database no language is listed, so even English is refused and the current
    // language stays Unknown.
    m.ChangeLanguage(LanguageCode::English);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Language English not available"));
    EXPECT_EQ(Text("Hello", 1).GetText(), "Hello");
}

class LocalizationDuplicateKeyTest : public test::LocalizationFixture {
protected:
    LocalizationDuplicateKeyTest() : LocalizationFixture("duplicate") {}
};

TEST_F(LocalizationDuplicateKeyTest, ATwiceListedKeyIsAnErrorAndNothingIsTranslated) {
    // Russian is needed here: in the main language the content is shown without the table, and the
    // duplicate would go unnoticed.
    Manager().ChangeLanguage(LanguageCode::Russian);
    EXPECT_EQ(Text("First", 1).GetText(), "First");
    // Asking again shows that the failed table is not built a second time, as the error count
    // stays at 1.
    EXPECT_EQ(Text("First", 1).GetText(), "First");
    ASSERT_EQ(log.Count(eng::LogLevel::Error), 1) << "once, when the table is built";
    EXPECT_EQ(log.Entries()[0].text,
              "Tavrin/Databases/DatabaseLocalization: translationList: the key 1 is listed twice; no text is "
              "translated");
}

class ShippedLocalizationTest : public test::LocalizationFixture {
protected:
    ShippedLocalizationTest() : LocalizationFixture("content") {}
};

TEST_F(ShippedLocalizationTest, EveryTextIsTranslatedIntoRussianAndGreek) {
    const auto database = DatabaseLocalization::Load();
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    ASSERT_EQ(database->languages.size(), 3u);
    EXPECT_EQ(database->GetMainLanguage(), LanguageCode::English);
    EXPECT_EQ(database->languages[1].language, LanguageCode::Russian);
    EXPECT_EQ(database->languages[2].language, LanguageCode::Greek);
    // This also keeps the loop below from passing over an empty list without checking anything.
    ASSERT_GE(database->translationList.size(), 9u) << "the mission texts at least";
    for (const auto& entry : database->translationList)
        for (const LanguageCode language : {LanguageCode::Russian, LanguageCode::Greek}) {
            LocString text(entry.placeholder);
            text.translationID = entry.key;
            const std::string shown = database->GetText(text, language);
            EXPECT_FALSE(shown.empty()) << entry.key;
            // A missing translation falls back to the placeholder, so equal texts count as
            // untranslated. A translation that is rightly spelled like its English text would fail
            // here too.
            EXPECT_NE(shown, entry.placeholder) << entry.key << " in " << LanguageName(language);
        }
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

} // namespace
