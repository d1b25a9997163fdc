/*
 * Checks the component that carries saved progress into the game's variables. In its first frame
 * it sets level, ammunition and coins to -1, and in the second it sets the stored values, with
 * defaults for those it does not accept. The store itself is only read. The second step needs the
 * host object to be still there and active.
 */
#include "tests/game/support/GameFixture.h"

#include "game/common/GameNames.h"
#include "game/levels/InıtPlayerRefs.h"

#include "engine/core/TypeRegistry.h"

#include <gmock/gmock.h>

#include <ostream>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class InıtPlayerRefsTest : public test::GameFixture {
protected:
    /// The component on a new object, made by its registered name as a scene file names it.
    InıtPlayerRefs& Place() {
        eng::SceneObject& o = W().CreateObject("Progress");
        const eng::TypeInfo* type = eng::TypeRegistry::Instance().Find("InıtPlayerRefs");
        EXPECT_NE(type, nullptr);
        // The factory hands back a general component, so the cast below recovers the real type; a
        // cast to a reference throws if the registry made something else.
        auto& c = o.AddComponent(type->create(), type->phases);
        host = &o;
        return dynamic_cast<InıtPlayerRefs&>(c);
    }
    std::vector<float> Progress() {
        return {Number(GameNames::LAST_LEVEL), Number(GameNames::TOTAL_AMMO), Number(GameNames::TOTAL_COINS)};
    }

    eng::SceneObject* host = nullptr;
};

// The second letter i of the name is a dotless one, so the two spellings are different strings.
// Putting a plain i into the registered name would break every lookup by the present one.
TEST_F(InıtPlayerRefsTest, IsRegisteredUnderItsOwnSpellingOnly) {
    EXPECT_NE(eng::TypeRegistry::Instance().Find("InıtPlayerRefs"), nullptr);
    EXPECT_EQ(eng::TypeRegistry::Instance().Find("InitPlayerRefs"), nullptr);
}

TEST_F(InıtPlayerRefsTest, AFirstRunShowsMinusOneForAFrameThenTheDefaults) {
    Place();
    TakeJournal();
    Frames(1);
    EXPECT_THAT(Progress(), ElementsAre(-1.0f, -1.0f, -1.0f));
    Frames(1);
    // With nothing stored, the defaults are level 1, 50 rounds and 0 coins.
    EXPECT_THAT(Progress(), ElementsAre(1.0f, 50.0f, 0.0f));
    Frames(3);
    EXPECT_THAT(TakeJournal(), ElementsAre("var last-level -1", "var total-ammo -1", "var total-coins -1",
                                           "var last-level 1", "var total-ammo 50", "var total-coins 0"))
        << "every listener hears both values, and the store is not written";
    EXPECT_FALSE(prefs->HasKey(GameNames::TOTAL_AMMO));
}

struct StoredCase {
    const char* name;
    float lastLevel, totalAmmo, totalCoins; // stored
    // Level and ammunition must be above 0, otherwise 1 and 50 take their place; coins need only
    // not be negative. Stored 3, 0, 0 thus becomes 3, 50, 0, while 0.25 and 0.5 are kept, so the
    // limit is zero and not one.
    std::vector<float> variables;           // from the second frame on

    friend void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }
};

class StoredProgressTest : public InıtPlayerRefsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredProgressTest, ReachesTheVariablesWhileTheStoreKeepsItsValues) {
    const StoredCase& c = GetParam();
    prefs->SetFloat(GameNames::LAST_LEVEL, c.lastLevel);
    prefs->SetFloat(GameNames::TOTAL_AMMO, c.totalAmmo);
    prefs->SetFloat(GameNames::TOTAL_COINS, c.totalCoins);
    InıtPlayerRefs& refs = Place();
    // Drops what the SetFloat calls wrote, so a "pref" entry found below can only come from the
    // component.
    TakeJournal();
    Frames(2);
    EXPECT_THAT(Progress(), ::testing::ElementsAreArray(c.variables));
    // The component's field keeps the stored number as it was read, such as 0, even where the
    // variable receives 50.
    EXPECT_EQ(refs.totalAmmo, c.totalAmmo);
    EXPECT_EQ(prefs->GetFloat(GameNames::LAST_LEVEL), c.lastLevel);
    EXPECT_EQ(prefs->GetFloat(GameNames::TOTAL_AMMO), c.totalAmmo);
    EXPECT_EQ(prefs->GetFloat(GameNames::TOTAL_COINS), c.totalCoins);
    EXPECT_THAT(TakeJournal("pref"), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredProgressTest,
                         ::testing::Values(StoredCase{"AmmunitionUsedUp", 3, 0, 0, {3, 50, 0}},
                                           StoredCase{"FourthLevel", 4, 17, 2, {4, 17, 2}},
                                           StoredCase{"NegativeCoins", 1, 5, -3, {1, 5, 0}},
                                           StoredCase{"NegativeLevelAndAmmunition", -2, -7, 0.5f, {1, 50, 0.5f}},
                                           StoredCase{"Fractions", 0.25f, 0.5f, 0, {0.25f, 0.5f, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

class SwitchedOffHostTest : public InıtPlayerRefsTest, public ::testing::WithParamInterface<bool> {};

// The second step is lost with its host: the stored 9 never reaches the variable, and nothing else
// replaces the -1. Three more frames are well past the one in which it would have come.
TEST_P(SwitchedOffHostTest, BeforeTheSecondFrameLeavesTheVariablesAtMinusOne) {
    prefs->SetFloat(GameNames::TOTAL_AMMO, 9);
    Place();
    Frames(1);
    if (GetParam())
        W().Destroy(*host);
    else
        host->SetActive(false);
    Frames(3);
    EXPECT_THAT(Progress(), ElementsAre(-1.0f, -1.0f, -1.0f));
}

INSTANTIATE_TEST_SUITE_P(Hosts, SwitchedOffHostTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Destroyed" : "SwitchedOff"; });

} // namespace
