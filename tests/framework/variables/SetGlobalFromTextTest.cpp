/*
 * Runs SetGlobalFromText over a table of variable names and texts, with accepted and refused input
 * for the declared types. A row expects either a stored value, one notification and an empty
 * error, or a refusal with its exact message. The rows share one store and run in order, so each
 * starts from what earlier accepted rows left behind.
 */
#include "framework/variables/SetGlobalFromText.h"
#include "framework/variables/VariablesManager.h"

#include "tests/framework/variables/StoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Tavrin::Variables::SetGlobalFromText;
using Tavrin::Variables::VariablesManager;

using SetGlobalFromTextTest = test::StoreFixture;

TEST_F(SetGlobalFromTextTest, ConvertsToTheDeclaredType) {
    struct Case {
        const char* name;
        const char* text;
        // This can differ from the input: "#00ff00" reads back as "#00FF00FF".
        std::optional<std::string> stored; // text form after the set; none: refused
        const char* error = "";
    };
    const Case cases[] = {
        {"total-ammo", "12.5", "12.5"},
        {"total-ammo", "-3", "-3"},
        {"total-ammo", "lots", std::nullopt, "'lots' is not a number"},
        {"total-ammo", "", std::nullopt, "'' is not a number"},
        {"flag", "true", "true"},
        {"flag", "True", std::nullopt, "'True' is not true or false"},
        {"title", " as is ", " as is "},
        {"tint", "#00ff00", "#00FF00FF"},
        {"tint", "green", std::nullopt, "'green' is not a colour #rrggbb"},
        {"spot", "1.5,-2", "1.5,-2"},
        {"spot", "1,2,3", std::nullopt, "'1,2,3' is not x,y"},
        {"aim", "0.1,0,3", "0.1,0,3"},
        {"aim", "1,2", std::nullopt, "'1,2' is not x,y,z"},
        {"aim", "1,,3", std::nullopt, "'1,,3' is not x,y,z"},
        {"target", "zombie", std::nullopt, "a SceneObject variable cannot be set from text"},
        {"undeclared", "1", std::nullopt, "unknown global variable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.text);
        Listener listener;
        Listen(listener, c.name);
        // Taken before the call because a refused text must leave the value alone: after "-3" is
        // accepted, "lots" has to leave "-3" in place.
        const std::optional<std::string> before = VariablesManager::GetGlobal(c.name).ToText();
        std::string error;
        const bool set = SetGlobalFromText(c.name, c.text, error);
        EXPECT_EQ(set, c.stored.has_value());
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(VariablesManager::GetGlobal(c.name).ToText(), set ? c.stored : before);
        EXPECT_EQ(listener.seen.size(), set ? 1u : 0u);
        // The listener lives for one pass of the loop only. Left registered, it would be called
        // after its destruction by the next row that sets the same variable.
        VariablesManager::events.RemoveChangeGlobal(listener.Action(), c.name);
    }
}

} // namespace
