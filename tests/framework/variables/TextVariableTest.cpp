/*
 * Checks that a TextVariable keeps its text in step with the global, local or list variable it
 * points at. Each test fills in the widget's format and variable before its hooks run or while it
 * is disabled, then writes through VariablesManager and reads the text straight away. The fixture
 * also collects the texts announced by the world's uiTextChanged event, which shows whether a text
 * was raised needlessly. The last two tests cover the time when the application is quitting.
 */
#include "framework/variables/TextVariable.h"
#include "framework/variables/VariablesManager.h"

#include "tests/framework/variables/SceneVariables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Tavrin::Variables::Boxed;
using Tavrin::Variables::DataType;
using Tavrin::Variables::TextVariable;
using Tavrin::Variables::VariableProperty;
using Tavrin::Variables::VariablesManager;
using P = Tavrin::Variables::ListVariables::Position;

class TextVariableTest : public test::SceneVariables {
protected:
    TextVariableTest() {
        // The handler captures the fixture and ignores which component raised the event, so texts
        // from several widgets would end up in the same vector.
        W().Events().uiTextChanged.Add([this](eng::Component&, std::string_view text) { raised.emplace_back(text); });
    }

    /// A widget made as a scene load makes one: fields set before its hooks run.
    TextVariable& Widget(const char* format, const char* global) {
        // Without the hold the hooks could run inside AddComponent, while the format and the
        // variable name are still empty.
        eng::ActivationHold hold(W());
        auto& widget = label.AddComponent<TextVariable>();
        widget.format = format;
        widget.variable.global.name = global;
        hold.Release();
        W().Activate(label);
        return widget;
    }

    eng::SceneObject& label = W().CreateObject("AmmoCounter");
    std::vector<std::string> raised;
};

TEST_F(TextVariableTest, FollowsAGlobalNumber) {
    VariablesManager::SetGlobal("total-ammo", Boxed(50));
    TextVariable& widget = Widget("Ammo: {0} ({0})", "total-ammo");
    EXPECT_EQ(widget.text, "Ammo: 50 (50)");
    VariablesManager::SetGlobal("total-ammo", Boxed(49));
    EXPECT_EQ(widget.text, "Ammo: 49 (49)") << "at once, inside SetGlobal";
    VariablesManager::SetGlobal("total-ammo", Boxed(0.5f));
    EXPECT_EQ(widget.text, "Ammo: 0.5 (0.5)");
    VariablesManager::SetGlobal("flag", Boxed(true));
    EXPECT_EQ(widget.text, "Ammo: 0.5 (0.5)") << "another variable's change is not its own";
    EXPECT_EQ(raised, (std::vector<std::string>{"Ammo: 50 (50)", "Ammo: 49 (49)", "Ammo: 0.5 (0.5)"}))
        << "raised once per new text";
}

TEST_F(TextVariableTest, AFormatWithoutAPlaceholderIsShownAsItIs) {
    TextVariable& widget = Widget("Ammo", "total-ammo");
    VariablesManager::SetGlobal("total-ammo", Boxed(3));
    EXPECT_EQ(widget.text, "Ammo");
    // This puts a second widget on the same label. "caption" holds no value, so the placeholder is
    // replaced by an empty text and the brackets stay.
    TextVariable& none = Widget("[{0}]", "caption");
    EXPECT_EQ(none.text, "[]") << "none shows as nothing";
}

TEST_F(TextVariableTest, StopsFollowingWhileDisabledAndCatchesUpWhenEnabled) {
    TextVariable& widget = Widget("{0}", "total-ammo");
    widget.SetEnabled(false);
    VariablesManager::SetGlobal("total-ammo", Boxed(12));
    // The 50 is what the widget showed before it was disabled. The store already holds 12, which
    // appears only once enabling makes the widget read the variable again.
    EXPECT_EQ(widget.text, "50");
    widget.SetEnabled(true);
    EXPECT_EQ(widget.text, "12");
    VariablesManager::SetGlobal("total-ammo", Boxed(11));
    EXPECT_EQ(widget.text, "11");
}

TEST_F(TextVariableTest, FollowsALocalVariableOnTheObjectItsHelperNames) {
    eng::SceneObject& soldier = W().CreateObject("Soldier");
    Locals(soldier, {Variable("health", DataType::Number, Boxed(100))});
    auto& widget = label.AddComponent<TextVariable>();
    // Here the component is added without a hold, so it is disabled while its fields are filled
    // in. Enabling it then subscribes to the finished target and formats the first text.
    widget.SetEnabled(false);
    widget.format = "HP {0}";
    widget.variable = VariableProperty(VariableProperty::GetVarType::LocalVariable);
    widget.variable.local.name = "health";
    widget.variable.local.targetObject = eng::Ref<eng::SceneObject>(&soldier);
    widget.SetEnabled(true);
    EXPECT_EQ(widget.text, "HP 100");
    VariablesManager::SetLocal(&soldier, "health", Boxed(75));
    EXPECT_EQ(widget.text, "HP 75");
}

TEST_F(TextVariableTest, FollowsAList) {
    eng::SceneObject& wave = W().CreateObject("Wave");
    List(wave, DataType::String, {Boxed("first")});
    Frames(1);
    auto& widget = label.AddComponent<TextVariable>();
    widget.SetEnabled(false);
    widget.format = "Next: {0}";
    widget.variable = VariableProperty(VariableProperty::GetVarType::ListVariable);
    // The list starts with one item, so Last selects "first". Pushing "second" at the end moves
    // the selection, and the widget has to follow the position, not the item it showed before.
    widget.variable.list.select = P::Last;
    widget.variable.list.targetObject = eng::Ref<eng::SceneObject>(&wave);
    widget.SetEnabled(true);
    EXPECT_EQ(widget.text, "Next: first");
    VariablesManager::ListPush(&wave, P::Last, Boxed("second"));
    EXPECT_EQ(widget.text, "Next: second");
}

TEST_F(TextVariableTest, QuitLeavesTheTextAsItIs) {
    // Held past the teardown, so its flag can be read afterwards.
    const std::shared_ptr<const eng::Component> held = Widget("{0}", "total-ammo").shared_from_this();
    VariablesManager::SetGlobal("total-ammo", Boxed(9));
    // The write of 9 has just raised a text of its own. Clearing here leaves only what Quit raises
    // to be counted.
    raised.clear();
    W().Quit();
    EXPECT_TRUE(static_cast<const TextVariable&>(*held).exitingApplication);
    EXPECT_TRUE(raised.empty()) << "nothing is shown anew while the application goes down";
}

TEST_F(TextVariableTest, AWidgetGoneWhileQuittingHearsNothingMore) {
    eng::SceneObject& soldier = W().CreateObject("Soldier");
    Locals(soldier, {Variable("health", DataType::Number, Boxed(100))});
    auto& widget = label.AddComponent<TextVariable>();
    widget.SetEnabled(false);
    widget.variable = VariableProperty(VariableProperty::GetVarType::LocalVariable);
    widget.variable.local.name = "health";
    widget.variable.local.targetObject = eng::Ref<eng::SceneObject>(&soldier);
    widget.SetEnabled(true);
    // The flag is set by hand because this test never calls Quit. Destroying the widget must end
    // its subscription even with the flag set.
    widget.exitingApplication = true; // as the quit hook leaves it, before the teardown frees it
    W().Destroy(label);
    Frames(1);
    // A hook later in the teardown writes the variable: nobody may call the freed widget (the sanitizer build
    // catches it).
    VariablesManager::SetLocal(&soldier, "health", Boxed(1));
    // The write still has to land although its former listener is gone.
    EXPECT_EQ(VariablesManager::GetLocal(&soldier, "health").As<float>(), 1.0f);
}

} // namespace
