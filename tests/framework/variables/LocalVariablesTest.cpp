/*
 * Exercises how variables declared on a scene object are read, written, announced, reset and
 * saved. The fixture links a parent to one child that carries four declarations, and most tests
 * reach these through the static VariablesManager calls, passing either object as the target.
 * Notifications arrive through the shared VariablesManager::events, so a listener has to be
 * registered before the write it should hear. The saving test works on the LocalVariables
 * component itself and destroys the child near its end, to look at what outlives it.
 */
#include "framework/variables/LocalVariables.h"
#include "framework/variables/DatabaseVariables.h"
#include "framework/variables/LocalVariablesUtilities.h"
#include "framework/variables/MissingReferenceError.h"
#include "framework/variables/VariablesManager.h"

#include "framework/core/SaveLoadManager.h"

#include "tests/framework/variables/SceneVariables.h"
#include "tests/support/ParamName.h"

#include <gtest/gtest.h>

#include <any>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Tavrin::Variables::Boxed;
using Tavrin::Variables::DatabaseVariables;
using Tavrin::Variables::DataType;
using Tavrin::Variables::LocalVariables;
using Tavrin::Variables::LocalVariablesUtilities;
using Tavrin::Variables::TypeError;
using Tavrin::Variables::Variable;
using Tavrin::Variables::VariablesEvents;
using Tavrin::Variables::VariablesManager;

class LocalVariablesTest : public test::SceneVariables {
protected:
    LocalVariablesTest() {
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        // The four declarations differ on purpose: "weapon" starts without an object, and
        // "unsaved" passes false as its fourth argument, which keeps it out of the saved data and
        // out of loading.
        Locals(child,
               {Variable("health", DataType::Number, Boxed(100.0f)), Variable("alive", DataType::Bool, Boxed(true)),
                Variable("weapon", DataType::SceneObject, Boxed()),
                Variable("unsaved", DataType::Number, Boxed(1.0f), false)});
    }

    // Default member initialisers run before the constructor body, so both objects exist by the
    // time the constructor links and fills them.
    eng::SceneObject& parent = W().CreateObject("Squad");
    eng::SceneObject& child = W().CreateObject("Soldier");
};

// Who hears a SetLocal: listeners under the object passed in, not the one that carries the variable.
enum class On { Carrier, Parent };

// One row is one SetLocal call together with the names that a listener on each object must have
// recorded afterwards. A row with refused set expects a TypeError instead of a normal return.
struct NotifyCase {
    const char* name;
    On setOn;
    bool inChildren;
    const char* variable;
    Boxed value;
    bool refused;
    std::vector<std::string> carrierHears;
    std::vector<std::string> parentHears;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// the raw bytes of the struct.
void PrintTo(const NotifyCase& c, std::ostream* os) {
    *os << c.name;
}

class LocalNotify : public LocalVariablesTest, public ::testing::WithParamInterface<NotifyCase> {};

TEST_P(LocalNotify, UnderTheObjectPassedIn) {
    const NotifyCase& c = GetParam();
    Listener carrier, onParent, global;
    // Both listeners use the same variable name and differ only in the object, so the two
    // recordings show which object the notification was keyed to.
    VariablesManager::events.SetOnChangeLocal(carrier.Action(), &child, c.variable);
    VariablesManager::events.SetOnChangeLocal(onParent.Action(), &parent, c.variable);
    Listen(global, c.variable);
    eng::SceneObject& target = c.setOn == On::Carrier ? child : parent;
    // The recordings are compared after a throwing write as well, so a refused value must also
    // have notified nobody.
    if (c.refused)
        EXPECT_THROW(VariablesManager::SetLocal(&target, c.variable, c.value, c.inChildren), TypeError);
    else
        VariablesManager::SetLocal(&target, c.variable, c.value, c.inChildren);
    EXPECT_EQ(carrier.seen, c.carrierHears);
    EXPECT_EQ(onParent.seen, c.parentHears);
    EXPECT_TRUE(global.seen.empty()) << "a local write is no global change";
}

const std::vector<std::string> HEALTH{"health"};

// In "parent_in_children" the target is the parent and the search goes down to the child's
// "health", yet only the parent's listener records it. "parent_alone" has the same target without
// the search, finds nothing and neither throws nor notifies. "equal_value" writes 100 over 100 and
// still notifies.
INSTANTIATE_TEST_SUITE_P(
    Table, LocalNotify,
    ::testing::Values(NotifyCase{"carrier", On::Carrier, false, "health", Boxed(50), false, HEALTH, {}},
                      NotifyCase{"equal_value", On::Carrier, false, "health", Boxed(100), false, HEALTH, {}},
                      NotifyCase{"parent_in_children", On::Parent, true, "health", Boxed(50), false, {}, HEALTH},
                      NotifyCase{"parent_alone", On::Parent, false, "health", Boxed(50), false, {}, {}},
                      NotifyCase{"undeclared", On::Carrier, false, "mana", Boxed(50), false, {}, {}},
                      NotifyCase{"refused", On::Carrier, false, "alive", Boxed(1.0f), true, {}, {}}),
    [](const ::testing::TestParamInfo<NotifyCase>& p) { return test::ParamName(p.param.name); });

TEST_F(LocalVariablesTest, KeysCarryTheInstanceNumberWhichIsNeverReused) {
    EXPECT_EQ(VariablesEvents::LocalKey(child, "health"), "local:" + std::to_string(child.InstanceId()) + ":health");
    EXPECT_EQ(VariablesEvents::ListKey(child), "list:" + std::to_string(child.InstanceId()));
    // The number is copied out first because the parent must not be touched once it is destroyed.
    // Five new objects are then compared with it, one by one.
    const std::uint64_t gone = parent.InstanceId();
    W().Destroy(parent);
    Frames(1);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(W().CreateObject("later").InstanceId(), gone);
}

TEST_F(LocalVariablesTest, ReadsTypesAndTheFirstDeclarationOfANameWins) {
    // This adds a second LocalVariables component to the child. Its "health" of 5 is hidden by the
    // 100 of the first component, while "armour" exists only in the second.
    Locals(child, {Variable("health", DataType::Number, Boxed(5.0f)), Variable("armour", DataType::Number, Boxed(2))});
    EXPECT_EQ(VariablesManager::GetLocal(&child, "health").As<float>(), 100.0f);
    EXPECT_EQ(VariablesManager::GetLocal(&child, "armour").As<float>(), 2.0f) << "the second component is searched";
    EXPECT_EQ(VariablesManager::GetLocalType(&child, "alive"), DataType::Bool);
    // An undeclared name yields DataType::Null, not an exception.
    EXPECT_EQ(VariablesManager::GetLocalType(&child, "mana"), DataType::Null);
    EXPECT_TRUE(VariablesManager::ExistsLocal(&parent, "health", true));
    EXPECT_FALSE(VariablesManager::ExistsLocal(&parent, "health", false));
    // A null object and an empty name are both accepted and give a none value.
    EXPECT_TRUE(VariablesManager::GetLocal(nullptr, "health").IsNone());
    EXPECT_TRUE(VariablesManager::GetLocal(&child, "").IsNone());

    child.SetActive(false);
    EXPECT_FALSE(VariablesManager::ExistsLocal(&parent, "health", true)) << "inactive descendants are not searched";
    EXPECT_TRUE(VariablesManager::ExistsLocal(&child, "health", false)) << "the object itself always is";
}

TEST_F(LocalVariablesTest, APathReadsThroughTheObjectsVariablesHold) {
    eng::SceneObject& rifle = W().CreateObject("Rifle");
    Locals(rifle, {Variable("ammo", DataType::Number, Boxed(30))});
    // "weapon" was declared without an object, so it has to hold the rifle before a path can lead
    // through it. "weapon/ammo" then goes from the child to the rifle and on to the rifle's
    // "ammo".
    VariablesManager::SetLocal(&child, "weapon", Boxed(&rifle));
    EXPECT_EQ(VariablesManager::GetLocal(&child, "weapon/ammo").As<float>(), 30.0f);
    VariablesManager::SetLocal(&child, "weapon/ammo", Boxed(29));
    // Reading from the rifle directly shows that the write of 29 through the path landed on the
    // rifle's own variable, not on a copy kept by the child.
    EXPECT_EQ(VariablesManager::GetLocal(&rifle, "ammo").As<float>(), 29.0f);
    EXPECT_EQ(VariablesManager::GetLocal(&child, "health/ammo").As<float>(), 100.0f)
        << "a part after a variable that holds no object is skipped";
    // Unlike the skipped part above, a name that is not declared gives none, whether it comes
    // first or last in the path.
    EXPECT_TRUE(VariablesManager::GetLocal(&child, "weapon/missing").IsNone());
    EXPECT_TRUE(VariablesManager::GetLocal(&child, "missing/ammo").IsNone());
}

TEST_F(LocalVariablesTest, ResetReturnsEveryRegisteredComponentToItsDeclarationsSilently) {
    VariablesManager::SetLocal(&child, "health", Boxed(1));
    Listener listener;
    // Registered after the write of 1, so the only thing this listener could hear is the reset
    // from 1 back to 100, which must stay silent.
    VariablesManager::events.SetOnChangeLocal(listener.Action(), &child, "health");
    VariablesManager::Reset();
    EXPECT_EQ(VariablesManager::GetLocal(&child, "health").As<float>(), 100.0f);
    EXPECT_TRUE(listener.seen.empty());
}

TEST_F(LocalVariablesTest, RegistersAndSavesUnderItsIdentifier) {
    Frames(1);
    auto* locals = child.GetComponent<LocalVariables>();
    ASSERT_NE(locals, nullptr);
    // The checks expect the usual text form of a version 4 UUID: 36 characters, a hyphen at index
    // 8 and the version digit at index 14. The size check is an ASSERT because indexing follows
    // it.
    ASSERT_EQ(locals->gid.size(), 36u) << locals->gid;
    EXPECT_EQ(locals->gid[8], '-');
    EXPECT_EQ(locals->gid[14], '4');
    EXPECT_EQ(locals->GetUniqueName(), "variables:local:" + locals->gid);
    EXPECT_EQ(LocalVariables::REGISTER.at(locals->gid).Get(), locals);
    const auto& storage = Tavrin::Core::SaveLoadManager::Instance()->GetStorage();
    ASSERT_FALSE(storage.empty());
    EXPECT_EQ(storage.back().target, locals);

    // The std::any needs a name of its own, since the reference taken from it on the next line
    // points inside it. The cast throws if the component hands out another type.
    const std::any data = locals->GetSaveData();
    const auto& saved = std::any_cast<const DatabaseVariables::Container&>(data);
    std::vector<std::string> names;
    for (const auto& v : saved.variables)
        names.push_back(v->name);
    EXPECT_EQ(names, (std::vector<std::string>{"health", "alive"})) << "no scene object, nothing with save off";

    Listener health, unsaved;
    VariablesManager::events.SetOnChangeLocal(health.Action(), &child, "health");
    VariablesManager::events.SetOnChangeLocal(unsaved.Action(), &child, "unsaved");
    // Of these three values only "health" takes effect, going from 100 to 7 with one notification.
    // "unsaved" stays at 1 and is not announced, and "ghost" matches no declaration and is passed
    // over without an error.
    DatabaseVariables::Container loaded;
    loaded.variables = {std::make_shared<Variable>("health", DataType::Number, Boxed(7)),
                        std::make_shared<Variable>("unsaved", DataType::Number, Boxed(7)),
                        std::make_shared<Variable>("ghost", DataType::Number, Boxed(7))};
    locals->OnLoad(loaded);
    EXPECT_EQ(VariablesManager::GetLocal(&child, "health").As<float>(), 7.0f);
    EXPECT_EQ(VariablesManager::GetLocal(&child, "unsaved").As<float>(), 1.0f);
    EXPECT_EQ(health.seen, HEALTH);
    EXPECT_TRUE(unsaved.seen.empty());

    // Copied because the component dies with the child, while its identifier is still needed for
    // both lookups below.
    const std::string gid = locals->gid;
    W().Destroy(child);
    Frames(1);
    EXPECT_FALSE(LocalVariables::REGISTER.contains(gid));
    // Its last state stays with the save/load manager for later saves.
    const auto& records = Tavrin::Core::SaveLoadManager::Instance()->data;
    ASSERT_TRUE(records.contains("variables:local:" + gid));
    const auto& kept = std::any_cast<const DatabaseVariables::Container&>(records.at("variables:local:" + gid).value);
    // The two entries are "health" and "alive" in declaration order, so index 0 is "health". Its 7
    // shows that the record holds the value at destruction, not the declared 100.
    ASSERT_EQ(kept.variables.size(), 2u);
    EXPECT_EQ(kept.variables[0]->Get().As<float>(), 7.0f);
}

TEST_F(LocalVariablesTest, AnEmptyDeclarationSlotFailsTheBuild) {
    eng::SceneObject& broken = W().CreateObject("Broken");
    auto& locals = broken.AddComponent<LocalVariables>();
    // A default-constructed reference points at no MBVariable. The lookup has to report that slot
    // by throwing, where a merely unknown name would give none.
    locals.references.emplace_back();
    EXPECT_THROW((void)locals.Get("health"), Tavrin::Variables::MissingReferenceError);
}

TEST_F(LocalVariablesTest, AnAuthoredIdentifierIsKept) {
    eng::SceneObject& object = W().CreateObject("Authored");
    // The hold keeps the component's hooks from running inside AddComponent, so the identifier is
    // already set when Activate runs them. They must then leave it alone and not generate one.
    eng::ActivationHold hold(W());
    auto& locals = object.AddComponent<LocalVariables>();
    locals.gid = "kept";
    hold.Release();
    W().Activate(object);
    EXPECT_EQ(locals.GetID(), "kept");
}

} // namespace
