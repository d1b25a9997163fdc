/*
 * Checks the store of global variables through its static entry points. A set looks up the
 * declared name, converts or refuses the value, stores it, then calls the listeners registered for
 * that name and after them the world's globalVariableChanged observers. Undeclared names are
 * ignored without an error, a refused value throws before anyone is told, and Reset restores the
 * start values silently. The fixture loads the "store" declarations, and listeners belong to the
 * current world although they are registered through a static member.
 */
#include "framework/variables/VariablesManager.h"
#include "framework/variables/GlobalVariablesManager.h"
#include "framework/variables/GlobalVariablesUtilities.h"

#include "tests/framework/variables/StoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tavrin::Variables::Boxed;
using Tavrin::Variables::DataType;
using Tavrin::Variables::GlobalVariablesManager;
using Tavrin::Variables::GlobalVariablesUtilities;
using Tavrin::Variables::TypeError;
using Tavrin::Variables::VariablesManager;

using VariablesManagerTest = test::StoreFixture;

TEST_F(VariablesManagerTest, DeclarationsInOrderAndTheFirstOfANameWins) {
    // "total-ammo" is declared twice but listed once, at the place of its first declaration; the
    // value 50 and the tags below come from that one too.
    EXPECT_EQ(GlobalVariablesManager::Instance()->GetNames(),
              (std::vector<std::string>{"total-ammo", "flag", "title", "target", "unsaved", "tint", "spot", "aim",
                                        "icon", "subtitle", "caption", "digits"}));
    EXPECT_EQ(VariablesManager::GetGlobal("total-ammo").As<float>(), 50.0f) << "not the later 99";
    EXPECT_EQ(GlobalVariablesUtilities::Get("total-ammo")->tags, 1);
    EXPECT_EQ(VariablesManager::GetGlobal("title").As<std::string>(), "hello");
    EXPECT_EQ(VariablesManager::GetGlobal("tint").As<eng::Color>(), eng::Color::red);
    EXPECT_EQ(VariablesManager::GetGlobal("icon").As<Tavrin::Variables::SpriteRef>().path, "ui/icon");
    EXPECT_TRUE(VariablesManager::GetGlobal("target").IsNone());
    // The value is none, yet the declared type is still known. For an undeclared name both are
    // empty: none and Null.
    EXPECT_EQ(VariablesManager::GetGlobalType("target"), DataType::SceneObject);
    EXPECT_EQ(VariablesManager::GetGlobalType("aim", true), DataType::Vector3);
}

TEST_F(VariablesManagerTest, AStringKeepsNoneApartFromTheEmptyText) {
    EXPECT_EQ(VariablesManager::GetGlobal("subtitle").GetKind(), Boxed::Kind::String) << "declared as \"\"";
    EXPECT_EQ(VariablesManager::GetGlobal("subtitle").As<std::string>(), "");
    EXPECT_TRUE(VariablesManager::GetGlobal("caption").IsNone()) << "declared without a text";

    // Takes "title" from "hello" to none and then to "", to show that a write keeps the two apart
    // just as the declarations do.
    VariablesManager::SetGlobal("title", Boxed());
    EXPECT_TRUE(VariablesManager::GetGlobal("title").IsNone());
    EXPECT_EQ(VariablesManager::GetGlobal("title").ToText(), std::nullopt);
    VariablesManager::SetGlobal("title", Boxed(""));
    EXPECT_EQ(VariablesManager::GetGlobal("title").As<std::string>(), "");
    EXPECT_EQ(VariablesManager::GetGlobal("title").ToText(), "");
}

TEST_F(VariablesManagerTest, UndeclaredNamesAreSilent) {
    Listener listener;
    // Listening to an undeclared name is allowed, but has no effect here, since a set that finds
    // no variable doesn't notify.
    Listen(listener, "missing");
    VariablesManager::SetGlobal("missing", Boxed(1));
    VariablesManager::SetGlobal("Total-Ammo", Boxed(1)); // names are exact: no normalisation
    EXPECT_TRUE(listener.seen.empty());
    EXPECT_TRUE(VariablesManager::GetGlobal("missing").IsNone());
    EXPECT_EQ(VariablesManager::GetGlobalType("missing"), DataType::Null);
    EXPECT_FALSE(VariablesManager::ExistsGlobal("missing"));
    EXPECT_TRUE(VariablesManager::ExistsGlobal("total-ammo"));
    EXPECT_EQ(GlobalVariablesUtilities::Get("missing"), nullptr);
    EXPECT_EQ(VariablesManager::GetGlobal("total-ammo").As<float>(), 50.0f);
}

TEST_F(VariablesManagerTest, EverySuccessfulSetNotifiesEvenWhenTheValueIsEqual) {
    Listener ammo;
    Listener other;
    Listen(ammo, "total-ammo");
    Listen(other, "flag");
    VariablesManager::SetGlobal("total-ammo", Boxed(7));
    const Boxed read = VariablesManager::GetGlobal("total-ammo");
    EXPECT_EQ(read.GetKind(), Boxed::Kind::Float) << "an integer is stored and read back as a float";
    EXPECT_EQ(read.As<float>(), 7.0f);
    // The variable already holds 7 as a float, so this write changes nothing and must still
    // notify. Listeners can't take a call as proof of a change.
    VariablesManager::SetGlobal("total-ammo", Boxed(7.0f));
    EXPECT_EQ(ammo.seen, (std::vector<std::string>{"total-ammo", "total-ammo"}));
    EXPECT_TRUE(other.seen.empty());
}

TEST_F(VariablesManagerTest, RefusedValueThrowsAndChangesNothing) {
    Listener listener;
    Listen(listener, "flag");
    std::vector<std::string> observed;
    // The observer gets changes of all names, while the listener above is bound to "flag". Both
    // have to stay silent when a value is refused.
    W().Events().globalVariableChanged.Add([&](std::string_view name) { observed.emplace_back(name); });
    EXPECT_THROW(VariablesManager::SetGlobal("flag", Boxed(1.0f)), TypeError);
    EXPECT_THROW(VariablesManager::SetGlobal("total-ammo", Boxed("many")), TypeError);
    EXPECT_EQ(VariablesManager::GetGlobal("flag").As<bool>(), false);
    EXPECT_EQ(VariablesManager::GetGlobal("total-ammo").As<float>(), 50.0f);
    EXPECT_TRUE(listener.seen.empty());
    EXPECT_TRUE(observed.empty());

    // A valid write afterwards shows that the silence above came from the refusal and not from a
    // lost registration.
    VariablesManager::SetGlobal("flag", Boxed(true));
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"flag"})) << "the listener is still registered";
    EXPECT_EQ(observed, (std::vector<std::string>{"flag"}));
}

TEST_F(VariablesManagerTest, ResetRestoresStartValuesWithoutNotifying) {
    Listener listener;
    Listen(listener, "total-ammo");
    VariablesManager::SetGlobal("total-ammo", Boxed(3));
    VariablesManager::SetGlobal("title", Boxed("changed"));
    // The first set has already notified this listener, so its record is emptied to leave only
    // what Reset might add.
    listener.seen.clear();
    std::vector<std::string> observed;
    W().Events().globalVariableChanged.Add([&](std::string_view name) { observed.emplace_back(name); });

    // Anyone who caches a global value has to read it again after this call, because neither
    // listeners nor observers hear of it.
    VariablesManager::Reset();
    EXPECT_EQ(VariablesManager::GetGlobal("total-ammo").As<float>(), 50.0f);
    EXPECT_EQ(VariablesManager::GetGlobal("title").As<std::string>(), "hello");
    EXPECT_TRUE(listener.seen.empty());
    EXPECT_TRUE(observed.empty());
}

TEST_F(VariablesManagerTest, ChangeListenersFollowTheBusRules) {
    Listener a;
    Listener b;
    Listener late;
    // Changes the listener list while it is being called: it removes itself and adds late. That
    // must not make the running notification skip or repeat the entries behind it.
    struct SelfRemover {
        Listener* late = nullptr;
        std::vector<std::string> seen;
        void OnChange(std::string_view name) {
            seen.emplace_back(name);
            // An action is compared by object and method, so an equal pair built on the spot finds
            // the registered one.
            VariablesManager::events.RemoveChangeGlobal({this, &SelfRemover::OnChange}, "flag");
            VariablesManager::events.SetOnChangeGlobal(late->Action(), "flag");
        }
    } remover{&late, {}};
    // Registered first, so that its removal happens while both entries of a are still to be
    // called.
    VariablesManager::events.SetOnChangeGlobal({&remover, &SelfRemover::OnChange}, "flag");
    Listen(a, "flag");
    Listen(a, "flag");

    // The remover is called once and a twice, as it was added twice. The second set, after both
    // entries of a are removed, reaches only late.
    VariablesManager::SetGlobal("flag", Boxed(true));
    EXPECT_EQ(remover.seen.size(), 1u);
    EXPECT_EQ(a.seen.size(), 2u) << "added twice: called twice";
    EXPECT_TRUE(late.seen.empty()) << "added during the notification: from the next one on";

    VariablesManager::events.RemoveChangeGlobal(a.Action(), "flag");           // a rebuilt action removes both
    // b was not registered anywhere, and this name has no listeners at all.
    VariablesManager::events.RemoveChangeGlobal(b.Action(), "never-listened"); // an absent key: nothing
    VariablesManager::SetGlobal("flag", Boxed(false));
    EXPECT_EQ(remover.seen.size(), 1u);
    EXPECT_EQ(a.seen.size(), 2u);
    EXPECT_EQ(late.seen, (std::vector<std::string>{"flag"}));
}

TEST_F(VariablesManagerTest, ObserverComesAfterTheListenersAndListenersGoWithTheWorld) {
    std::vector<std::string> order;
    struct Recorder {
        std::vector<std::string>* order;
        void OnChange(std::string_view name) { order->push_back("listener " + std::string(name)); }
    } recorder{&order};
    VariablesManager::events.SetOnChangeGlobal({&recorder, &Recorder::OnChange}, "title");
    // Reads the store from inside the notification: "title=new" shows that the value is stored
    // before anyone is told. The dereference relies on the title having a text, as ToText is empty
    // for none.
    W().Events().globalVariableChanged.Add([&](std::string_view name) {
        order.push_back("observer " + std::string(name) + "=" + *VariablesManager::GetGlobal(name).ToText());
    });
    VariablesManager::SetGlobal("title", Boxed("new"));
    EXPECT_EQ(order, (std::vector<std::string>{"listener title", "observer title=new"}));

    W().SetService<eng::ResourceLoader>(nullptr);
    // Destroys the old world before the new one is built. With the assignment alone, the new world
    // would be created first and both would exist for a moment.
    world.reset();
    world = std::make_unique<eng::World>();
    world->GetLog().SetEcho(false);
    // The new world needs the declarations loaded again; without them the set below would be
    // ignored as undeclared and the order check would prove nothing.
    Content("store");
    order.clear();
    VariablesManager::SetGlobal("title", Boxed("again"));
    EXPECT_TRUE(order.empty()) << "a new World starts without listeners or observer";
    // Confirms that the set did reach a declared variable, so the empty order really means that
    // nobody was listening.
    EXPECT_EQ(VariablesManager::GetGlobal("title").As<std::string>(), "again");
}

// Without declarations the store still exists and is simply empty: Instance() can be used, lookups
// give false or none, and a set is ignored like one for an undeclared name.
TEST_F(VariablesManagerTest, MissingDatabaseGivesAnEmptyStore) {
    W().SetService<eng::ResourceLoader>(nullptr);
    Content("none");
    EXPECT_TRUE(GlobalVariablesManager::Instance()->GetNames().empty());
    EXPECT_FALSE(VariablesManager::ExistsGlobal("total-ammo"));
    VariablesManager::SetGlobal("total-ammo", Boxed(1));
    EXPECT_TRUE(VariablesManager::GetGlobal("total-ammo").IsNone());
}

} // namespace
