/*
 * Checks that localized text widgets follow the manager's language. The fixture listens to the
 * World's text-change event and logs widget name and new text, so a test can assert both what a
 * widget shows and how often it was changed. Language changes go through the manager, which
 * reaches the widgets by its listener list. Loading a language alters the manager's state without
 * telling those listeners, so a widget catches up at its next enabling.
 */
#include "tests/framework/localization/LocalizationFixture.h"

#include "framework/localization/TextLocalized.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Tavrin::Localization::LanguageCode;
using Tavrin::Localization::LocString;
using Tavrin::Localization::TextLocalized;

class TextLocalizedTest : public test::LocalizationFixture {
protected:
    TextLocalizedTest() {
        W().Events().uiTextChanged.Add([this](eng::Component& widget, std::string_view text) {
            changes.emplace_back(widget.Object().Name(), std::string(text));
        });
    }

    // The authored text is a sentinel: a widget that still shows it was never written to by
    // localization.
    TextLocalized& Widget(const char* name, const char* content, std::int32_t id,
                          LocString::PostProcess rule = LocString::PostProcess::None) {
        // Fields first, as a scene file sets them, then the hooks.
        eng::ActivationHold hold(W());
        auto& object = W().CreateObject(name);
        auto& widget = object.AddComponent<TextLocalized>();
        widget.locString.content = content;
        widget.locString.translationID = id;
        widget.locString.postProcess = rule;
        widget.text = "authored";
        hold.Release();
        W().Activate(object);
        return widget;
    }

    std::vector<std::pair<std::string, std::string>> changes;
};

TEST_F(TextLocalizedTest, ALanguageChangeChangesEveryTextOnScreenInTheSameCall) {
    auto& greeting = Widget("Greeting", "Hello, world", 1, LocString::PostProcess::TitleCase);
    // A translation key of 0 leaves the content as it is in each language, so this widget must add
    // nothing to the change log.
    auto& plain = Widget("Plain", "Plain", 0);
    auto& empty = Widget("Empty", "", 1);
    EXPECT_EQ(greeting.text, "Hello, World");
    EXPECT_EQ(plain.text, "Plain");
    EXPECT_EQ(empty.text, "authored") << "an empty content leaves the widget's text";

    // Creating the widgets already logged changes; without this the exact match below would count
    // them too.
    changes.clear();
    Manager().ChangeLanguage(LanguageCode::Russian);
    EXPECT_EQ(greeting.text, "Привет, Мир");
    EXPECT_THAT(changes, ::testing::ElementsAre(std::pair<std::string, std::string>("Greeting", "Привет, Мир")))
        << "one change each, only where the text changed";
    Manager().ChangeLanguage(LanguageCode::Greek);
    EXPECT_EQ(greeting.text, "Γεια Σου Κόσμε");
    EXPECT_EQ(empty.text, "authored");

    Manager().ChangeLanguage(LanguageCode::English);
    greeting.ChangeKey("good bye");
    EXPECT_EQ(greeting.text, "Good Bye");
    EXPECT_EQ(greeting.locString.translationID, 1) << "the translation key stays";
}

TEST_F(TextLocalizedTest, ATextFollowsUntilDestroyedAndALoadShowsOnlyAtTheNextRefresh) {
    auto& greeting = Widget("Greeting", "Hello, world", 1);
    // Created and enabled: registered twice; a disabling takes one away, so it still follows.
    greeting.SetEnabled(false);
    Manager().ChangeLanguage(LanguageCode::Russian);
    EXPECT_EQ(greeting.text, "привет, мир");
    greeting.SetEnabled(true);

    Manager().OnLoad(std::any(LanguageCode::Greek));
    EXPECT_EQ(greeting.text, "привет, мир") << "a load tells nobody";
    greeting.SetEnabled(false);
    greeting.SetEnabled(true);
    EXPECT_EQ(greeting.text, "γεια σου κόσμε") << "enabling refreshes";

    // Counted while the widget is enabled, so both of its registrations are still in the list.
    const std::size_t listeners = Manager().onChangeLanguage.Count();
    W().Destroy(greeting.Object());
    Frames(1);
    EXPECT_EQ(Manager().onChangeLanguage.Count(), listeners - 2) << "disabling and destruction take one each";
}

} // namespace
