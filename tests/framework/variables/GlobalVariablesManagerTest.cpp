/*
 * Checks how the global store is saved, loaded, reset and rebuilt, with object identity tested
 * alongside values. A save hands out the store's own variables, a load puts the record's variables
 * into the store, and a reset builds new ones, so a pointer from GlobalVariablesUtilities::Get is
 * good only until the next load or reset. Saving goes through SaveLoadManager, where the manager
 * must hold one entry however often it is reset or recreated. The last test swaps the fixture's
 * declarations for the shipped ones.
 */
#include "framework/variables/GlobalVariablesManager.h"
#include "framework/variables/DatabaseVariables.h"
#include "framework/variables/GlobalVariablesUtilities.h"
#include "framework/variables/VariablesManager.h"

#include "framework/core/SaveLoadManager.h"

#include "engine/core/Log.h"

#include "tests/framework/variables/StoreFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tavrin::Core::SaveLoadManager;
using Tavrin::Variables::Boxed;
using Tavrin::Variables::DatabaseVariables;
using Tavrin::Variables::DataType;
using Tavrin::Variables::GlobalVariablesManager;
using Tavrin::Variables::GlobalVariablesUtilities;
using Tavrin::Variables::TypeError;
using Tavrin::Variables::Variable;
using Tavrin::Variables::VariablesManager;

class GlobalVariablesManagerTest : public test::StoreFixture {
protected:
    GlobalVariablesManager& Manager() { return *GlobalVariablesManager::Instance(); }

    static std::vector<std::string> Names(const DatabaseVariables::Container& container) {
        std::vector<std::string> names;
        for (const auto& v : container.variables)
            names.push_back(v->name);
        return names;
    }
    static std::shared_ptr<Variable> Loaded(std::string name, DataType type, Boxed value) {
        return std::make_shared<Variable>(std::move(name), type, value);
    }
};

TEST_F(GlobalVariablesManagerTest, SaveDataHoldsTheSaveableVariablesThemselves) {
    const std::any data = Manager().GetSaveData();
    EXPECT_EQ(Manager().GetSaveDataType().Type(), typeid(DatabaseVariables::Container));
    EXPECT_EQ(Manager().GetUniqueName(), "variables:global");
    // The pointer form of any_cast gives null for a wrong type and does not throw, which the
    // assertion turns into a plain failure.
    const auto* container = std::any_cast<DatabaseVariables::Container>(&data);
    ASSERT_NE(container, nullptr);
    // Ten of the twelve declared names are expected: target is missing because it holds a scene
    // object, unsaved because its save flag is off.
    EXPECT_EQ(Names(*container), (std::vector<std::string>{"total-ammo", "flag", "title", "tint", "spot", "aim", "icon",
                                                           "subtitle", "caption", "digits"}))
        << "no scene object, nothing with save off";
    // The record shares the live objects and is no snapshot: a change made to a variable in place
    // shows in the record too.
    EXPECT_EQ(container->variables[0].get(), GlobalVariablesUtilities::Get("total-ammo")) << "not a copy";
}

// A record entry is taken when its name is declared, its type can be saved and the declared
// variable has its save flag on; the rest, a null entry included, are passed over without an
// error. A listener on each named entry shows that the skipped ones stay silent.
TEST_F(GlobalVariablesManagerTest, LoadTakesDeclaredSaveableVariablesAndNotifiesThem) {
    Listener ammo, unsaved, target, ghost;
    Listen(ammo, "total-ammo");
    Listen(unsaved, "unsaved");
    Listen(target, "target");
    Listen(ghost, "ghost");

    DatabaseVariables::Container container;
    container.variables = {
        Loaded("total-ammo", DataType::Number, Boxed(12.0f)),
        Loaded("unsaved", DataType::Number, Boxed(8.0f)), // declared with save off
        Loaded("target", DataType::SceneObject, Boxed()), // a type that cannot be saved
        Loaded("ghost", DataType::Number, Boxed(1.0f)),   // no longer declared
        nullptr,
    };
    Manager().OnLoad(container);
    EXPECT_EQ(VariablesManager::GetGlobal("total-ammo").As<float>(), 12.0f);
    // The store adopts the record's object itself, so the declared one is replaced and not
    // overwritten.
    EXPECT_EQ(GlobalVariablesUtilities::Get("total-ammo"), container.variables[0].get());
    EXPECT_EQ(VariablesManager::GetGlobal("unsaved").As<float>(), 3.0f);
    EXPECT_FALSE(VariablesManager::ExistsGlobal("ghost"));
    EXPECT_EQ(ammo.seen, (std::vector<std::string>{"total-ammo"}));
    EXPECT_TRUE(unsaved.seen.empty());
    EXPECT_TRUE(target.seen.empty());
    EXPECT_TRUE(ghost.seen.empty());
    EXPECT_EQ(Manager().GetNames().size(), 12u) << "the store keeps its order and size";
    EXPECT_EQ(Manager().GetNames()[0], "total-ammo");

    // The store's own record holds its very objects: nothing to replace, nobody notified.
    ammo.seen.clear();
    Manager().OnLoad(Manager().GetSaveData());
    EXPECT_TRUE(ammo.seen.empty());

    // An empty record and one of a foreign type both give the framework's own TypeError, so
    // callers need not expect std::bad_any_cast.
    EXPECT_THROW(Manager().OnLoad(std::any()), TypeError);
    EXPECT_THROW(Manager().OnLoad(std::any(42)), TypeError);
}

TEST_F(GlobalVariablesManagerTest, ResetDataReturnsToTheDeclarations) {
    VariablesManager::SetGlobal("total-ammo", Boxed(1));
    Variable* before = GlobalVariablesUtilities::Get("total-ammo");
    Manager().ResetData();
    EXPECT_EQ(VariablesManager::GetGlobal("total-ammo").As<float>(), 50.0f);
    EXPECT_NE(GlobalVariablesUtilities::Get("total-ammo"), before) << "rebuilt from a fresh copy";
}

TEST_F(GlobalVariablesManagerTest, RegistersWithTheSaveManagerOnce) {
    GlobalVariablesManager& manager = Manager();
    EXPECT_TRUE(manager.igamesaveInitialized);
    // Both kinds of reset come after the first registration; neither may add a second entry.
    manager.ResetData();
    VariablesManager::Reset();
    const auto& storage = SaveLoadManager::Instance()->GetStorage();
    ASSERT_EQ(storage.size(), 1u);
    EXPECT_EQ(storage[0].target, &manager);
    EXPECT_EQ(storage[0].priority, 50);
}

TEST_F(GlobalVariablesManagerTest, DestroyedManagerIsRecreatedFresh) {
    GlobalVariablesManager::InitializeOnLoad();
    GlobalVariablesManager* first = GlobalVariablesManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Object().Name(), "Tavrin.Variables.GlobalVariablesManager(singleton)");
    EXPECT_EQ(first->Object().GetScene(), &W().KeptScene());
    VariablesManager::SetGlobal("total-ammo", Boxed(5));

    W().Destroy(first->Object());
    // The frame completes the destruction, so the next Instance call has to build a new manager.
    // The 5 set above is lost with the old one and the declared 50 returns.
    Frames(1);
    GlobalVariablesManager* second = GlobalVariablesManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(VariablesManager::GetGlobal("total-ammo").As<float>(), 50.0f);
    const auto& storage = SaveLoadManager::Instance()->GetStorage();
    ASSERT_EQ(storage.size(), 1u) << "the new manager takes the place of the old one";
    EXPECT_EQ(storage[0].target, second);
}

TEST_F(GlobalVariablesManagerTest, ShippedDeclarations) {
    W().SetService<eng::ResourceLoader>(nullptr);
    Content("shipped");
    // Capturing starts before the first variable is read, so that errors logged during the reads
    // are counted below.
    eng::LogCapture log(W().GetLog());
    struct Declared {
        const char* name;
        DataType type;
        std::optional<std::string> start;
    };
    const Declared declared[] = {
        {"last-level", DataType::Number, "1"},
        {"total-ammo", DataType::Number, "50"},
        {"total-coins", DataType::Number, "0"},
        {"level-enemy-count", DataType::Number, "3"},
        {"enemy-gameobject", DataType::SceneObject, std::nullopt},
        {"zorva-ads-initialized", DataType::Bool, "false"},
        {"zorva-ads-loaded", DataType::Bool, "false"},
        {"zorva-ads-test-mode", DataType::Bool, "true"},
        {"zorva-ads-id-android", DataType::String, "4710283"},
        {"zorva-ads-id-ios", DataType::String, "4710282"},
        {"hud-tint", DataType::Color, "#FFFFFFFF"},
        {"hud-ammo-offset", DataType::Vector2, "-250,60"},
        {"last-hit-point", DataType::Vector3, "0,0,0"},
        {"scope-reticle", DataType::Texture2D, "textures/reticle"},
        {"ammo-icon", DataType::Sprite, "ui/ammo"},
    };
    for (const Declared& d : declared) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(VariablesManager::GetGlobalType(d.name), d.type);
        EXPECT_EQ(VariablesManager::GetGlobal(d.name).ToText(), d.start);
    }
    // The table has to be complete: a declaration added to the shipped content needs a row here.
    EXPECT_EQ(Manager().GetNames().size(), std::size(declared));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    // Tags are a bit mask over the tag list: 0b101 sets bits 0 and 2, and entry 2 is the hud tag
    // looked up below.
    EXPECT_EQ(GlobalVariablesUtilities::Get("total-ammo")->tags, 0b101) << "progress and hud";
    const auto database = DatabaseVariables::Load();
    EXPECT_EQ(database->tags.tags[2].name, "hud");
    EXPECT_EQ(database->tags.tags[2].GetColor().ToHexRGB(), "#0CA678");
}

} // namespace
