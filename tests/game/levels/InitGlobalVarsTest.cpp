/*
 * Runs the script action that sets a number variable to -1 at once and puts its former value back
 * in the next frame. Listeners thus hear two changes although the value ends as it began. The
 * journal shows both writes and their order.
 */
#include "tests/game/support/GameFixture.h"

#include "game/common/GameNames.h"
#include "game/levels/InitGlobalVars.h"

#include "framework/variables/TypeError.h"

#include <gmock/gmock.h>

namespace {

using Tavrin::Core::InitGlobalVars;
using ::testing::ElementsAre;

class InitGlobalVarsTest : public test::GameFixture {
protected:
    InitGlobalVars& Action(std::string varName) {
        auto& a = W().CreateObject("Script").AddComponent<InitGlobalVars>();
        a.varName = std::move(varName);
        return a;
    }
    bool Run(InitGlobalVars& a) { return a.InstantExecute(nullptr, list, 0); }

    Tavrin::Core::ActionArray list;
};

TEST_F(InitGlobalVarsTest, ShowsMinusOneForTheRestOfTheFrameThenTheValueAgain) {
    SetGlobal(GameNames::TOTAL_AMMO, 12);
    Frames(1);
    TakeJournal();
    InitGlobalVars& a = Action(std::string(GameNames::TOTAL_AMMO));
    EXPECT_EQ(a.getVarValue(), 12.0f);

    EXPECT_TRUE(Run(a)) << "the list goes on at once";
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), -1.0f);
    Frames(1);
    EXPECT_EQ(Number(GameNames::TOTAL_AMMO), 12.0f);
    // Further frames show that the value is put back once and not on every frame.
    Frames(2);
    EXPECT_THAT(TakeJournal(), ElementsAre("var total-ammo -1", "var total-ammo 12"));
}

TEST_F(InitGlobalVarsTest, ANameThatIsNoNumberVariableFailsToRead) {
    for (const char* name : {"no-such-variable", "zorva-ads-loaded"}) {
        SCOPED_TRACE(name);
        InitGlobalVars& a = Action(name);
        EXPECT_THROW(Run(a), Tavrin::Variables::TypeError);
    }
    // The value is read before -1 is written, so a failed read leaves no trace in the variables.
    EXPECT_THAT(TakeJournal("var"), ::testing::IsEmpty());
}

} // namespace
